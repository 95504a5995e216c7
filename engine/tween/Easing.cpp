/*
 * Maps a tween's linear progress to eased progress through tweeny's curves. The input is clamped
 * and both ends are answered directly, so the switch sees what lies strictly between 0 and 1.
 * Tweens blend their start and end values by the result.
 */
#include <cmath>
#include <cstdint>  // tweeny uses the fixed-width types without including them

#include <tweeny/easing.h>

#include "engine/tween/TweenManager.h"

namespace engine {

float evaluateEase(Ease ease, float t) {
    using E = tweeny::easing;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    if (t >= 1) return 1;  // every curve lands exactly on its end value
    if (t <= 0) return 0;  // and starts exactly on its start value (the exponential curves do not)
    switch (ease) {
        // The curves run from 0 to 1, so the result is a fraction of the way and not a value: at t
        // = 0.5 InQuad gives 0.25, OutQuad 0.75 and InOutQuad 0.5.
        case Ease::Linear: return E::linearEasing::run(t, 0.0f, 1.0f);
        case Ease::InSine: return E::sinusoidalInEasing::run(t, 0.0f, 1.0f);
        case Ease::OutSine: return E::sinusoidalOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InOutSine: return E::sinusoidalInOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InQuad: return E::quadraticInEasing::run(t, 0.0f, 1.0f);
        case Ease::OutQuad: return E::quadraticOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InOutQuad: return E::quadraticInOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InCubic: return E::cubicInEasing::run(t, 0.0f, 1.0f);
        case Ease::OutCubic: return E::cubicOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InOutCubic: return E::cubicInOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InQuart: return E::quarticInEasing::run(t, 0.0f, 1.0f);
        case Ease::OutQuart: return E::quarticOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InOutQuart: return E::quarticInOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InQuint: return E::quinticInEasing::run(t, 0.0f, 1.0f);
        case Ease::OutQuint: return E::quinticOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InOutQuint: return E::quinticInOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InExpo: return E::exponentialInEasing::run(t, 0.0f, 1.0f);
        case Ease::OutExpo: return E::exponentialOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InOutExpo: return E::exponentialInOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InCirc: return E::circularInEasing::run(t, 0.0f, 1.0f);
        case Ease::OutCirc: return E::circularOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InOutCirc: return E::circularInOutEasing::run(t, 0.0f, 1.0f);
        // The Back and Elastic curves leave the range 0 to 1 on the way, so a caller must accept a
        // fraction below 0 or above 1.
        case Ease::InBack: return E::backInEasing::run(t, 0.0f, 1.0f);
        case Ease::OutBack: return E::backOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InOutBack: return E::backInOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InElastic: return E::elasticInEasing::run(t, 0.0f, 1.0f);
        case Ease::OutElastic: return E::elasticOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InOutElastic: return E::elasticInOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InBounce: return E::bounceInEasing::run(t, 0.0f, 1.0f);
        case Ease::OutBounce: return E::bounceOutEasing::run(t, 0.0f, 1.0f);
        case Ease::InOutBounce: return E::bounceInOutEasing::run(t, 0.0f, 1.0f);
    }
    // Reached by a value that matches no case, which then eases linearly. As the switch has no
    // default label, a compiler that checks enum switches can point out an enumerator without a
    // case.
    return t;
}

}  // namespace engine

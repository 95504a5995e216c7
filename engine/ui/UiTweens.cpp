#include "engine/ui/UiTweens.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

TweenHandle tweenFade(CanvasGroup& group, float to, float duration) {
    Ref<CanvasGroup> ref(&group);
    TweenHandle h = Engine::current().tweens().addFloat(
        [ref] { return ref ? ref->alpha : 0.0f; },
        [ref](float v) {
            if (CanvasGroup* g = ref.get()) g->alpha = v;
        },
        to, duration);
    h.target(group);
    return h;
}

TweenHandle Behaviour::tweenFade(CanvasGroup& group, float to, float duration) {
    return engine::tweenFade(group, to, duration).tieTo(*this);
}

}  // namespace engine

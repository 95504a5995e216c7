/*
 * Starts float tweens on the current engine's tween manager. The getters and setters hold a Ref
 * and test it on each call, so once the component is gone they read 0 and write nothing.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Widget.h"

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

TweenHandle tweenWidgetOffset(Widget& widget, int axis, float to, float duration) {
    Ref<Widget> ref(&widget);
    const int i = axis == 0 ? 0 : 1;
    TweenHandle h = Engine::current().tweens().addFloat(
        [ref, i] { return ref ? ref->offset[i] : 0.0f; },
        [ref, i](float v) {
            if (Widget* w = ref.get()) w->offset[i] = v;
        },
        to, duration);
    h.target(widget);
    return h;
}

TweenHandle Behaviour::tweenFade(CanvasGroup& group, float to, float duration) {
    // The engine:: prefix is needed: the plain name would find this member and call itself without
    // end.
    return engine::tweenFade(group, to, duration).tieTo(*this);
}

}  // namespace engine

/*
 * Starts one authored tween on the component's own object and keeps its handle. OnFirstFrame picks
 * the builder for the chosen property, then applies easing, delay and loops to whatever was built.
 * OnDestroy ends the tween through the same handle.
 */
#include "engine/ui/TweenOnStart.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/Widget.h"

namespace engine {

const std::vector<std::pair<TweenedProperty, const char*>>& enumNames(TweenedProperty) {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<std::pair<TweenedProperty, const char*>> names{
        {TweenedProperty::LocalPositionX, "localPositionX"}, {TweenedProperty::LocalPositionY, "localPositionY"},
        {TweenedProperty::LocalPositionZ, "localPositionZ"}, {TweenedProperty::LocalScale, "localScale"},
        {TweenedProperty::CanvasAlpha, "canvasAlpha"}, {TweenedProperty::WidgetOffsetX, "widgetOffsetX"},
        {TweenedProperty::WidgetOffsetY, "widgetOffsetY"}};
    return names;
}

void TweenOnStart::describe(Fields<TweenOnStart>& f) {
    f.field("property", &TweenOnStart::property);
    f.field("to", &TweenOnStart::to);
    f.field("duration", &TweenOnStart::duration);
    f.field("delay", &TweenOnStart::delay);
    f.field("ease", &TweenOnStart::ease);
    f.field("loops", &TweenOnStart::loops);
    f.field("loopType", &TweenOnStart::loopType);
}

void TweenOnStart::OnFirstFrame() {
    // Every builder ties its tween to what it writes into (the transform, the canvas group), so the
    // tween dies with that; OnDestroy ends it when only this component goes.
    Transform& t = transform();
    switch (property) {
        case TweenedProperty::LocalPositionX: tween_ = tweenLocalMoveX(t, to, duration); break;
        case TweenedProperty::LocalPositionY: tween_ = tweenLocalMoveY(t, to, duration); break;
        case TweenedProperty::LocalPositionZ: tween_ = tweenLocalMoveZ(t, to, duration); break;
        // Vec3(to) repeats the number on all three axes, so an object scaled unevenly ends up
        // uniform.
        case TweenedProperty::LocalScale: tween_ = tweenScale(t, Vec3(to), duration); break;
        case TweenedProperty::CanvasAlpha: {
            CanvasGroup* group = gameObject().getComponent<CanvasGroup>();
            if (!group) {
                logError("TweenOnStart on '{}': canvasAlpha needs a CanvasGroup on the same object", name());
                // Leaving here keeps tween_ empty and skips the shared settings below, which need
                // a tween to act on.
                return;
            }
            tween_ = tweenFade(*group, to, duration);
            break;
        }
        case TweenedProperty::WidgetOffsetX:
        case TweenedProperty::WidgetOffsetY: {
            Widget* widget = gameObject().getComponent<Widget>();
            if (!widget) {
                logError("TweenOnStart on '{}': a widget offset needs a widget on the same object", name());
                return;
            }
            // The axis is passed as an index, 0 for x and 1 for y, and the other offset is not
            // named.
            tween_ = tweenWidgetOffset(*widget, property == TweenedProperty::WidgetOffsetX ? 0 : 1, to, duration);
            break;
        }
    }
    // Set once for all the properties, since each case that reaches this point has assigned
    // tween_. A new case must do so too.
    tween_.ease(ease).delay(delay).loops(loops, loopType);
}

// Also reached when no tween was started, so kill has to accept an empty handle.
void TweenOnStart::OnDestroy() { tween_.kill(); }

}  // namespace engine

#pragma once
// Tweens of the HUD, on the running engine's tween manager (scaled game time, see TweenManager.h).
#include "engine/tween/TweenManager.h"

namespace engine {

class CanvasGroup;
class Widget;

/// The group's alpha from its current value to `to` over `duration` seconds; the group is the
/// tween's target (killed with it, and by kill-all on it).
TweenHandle tweenFade(CanvasGroup& group, float to, float duration);

/// One coordinate of the widget's offset (`axis` 0: x, 1: y; reference pixels) from its current value
/// to `to` over `duration` seconds; the widget is the tween's target.
TweenHandle tweenWidgetOffset(Widget& widget, int axis, float to, float duration);

}  // namespace engine

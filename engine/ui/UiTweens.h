#pragma once
// Tweens of the HUD, on the running engine's tween manager (scaled game time, see TweenManager.h).
#include "engine/tween/TweenManager.h"

namespace engine {

class CanvasGroup;

/// The group's alpha from its current value to `to` over `duration` seconds; the group is the
/// tween's target (killed with it, and by kill-all on it).
TweenHandle tweenFade(CanvasGroup& group, float to, float duration);

}  // namespace engine

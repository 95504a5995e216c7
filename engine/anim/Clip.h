#pragma once
// A clip: a pose as a function of time, made in code (no keyframe files). Clips are found by name in
// the clip library; an animator state names the clip it plays.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/BodyFigure.h"
#include "engine/anim/BodyPose.h"

namespace engine {

struct Clip {
    std::string name;
    float length = 1;  // seconds of one cycle at speed 1
    /// The pose at `t` seconds, 0 <= t <= length, for a figure of these measurements (a default
    /// BodyFigure when the animator names none). A looping state's clip should end where it starts.
    std::function<void(float t, const BodyFigure& figure, BodyPose& pose)> sample;
    /// The clip reads the figure's measurements (it plants the feet): an animator that plays it must
    /// name a figure, and the launch check says so when it does not.
    bool needsFigure = false;
};

/// The clip with this name, or nullptr. The person clips are always there: idle, walk, run,
/// dance1..dance5, guitar, shoot1, shoot2, sit.
const Clip* findClip(std::string_view name);
/// Adds a clip or replaces the one of the same name (for tests and for clips of other figures).
void registerClip(Clip clip);
/// Every clip's name, in the order they were added.
std::vector<std::string> clipNames();

}  // namespace engine

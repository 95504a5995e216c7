#pragma once
// The procedural clips of the person figure (see BodyPose.h for the figure and its joints, and
// BodyFigure.h for the measurements they read).
#include <vector>

#include "engine/anim/Clip.h"

namespace engine {

/// Raises or lowers the hips so that the lowest point of either shoe is on the ground, as it is in
/// the rest pose (the figure's root stands on the ground). A figure without legs keeps its hips.
void plantFeet(BodyPose& pose, const BodyFigure& figure);

/// idle, walk, run, dance1..dance5, guitar, shoot1, shoot2 and sit, for a figure such as
/// assets/figures/Person.json.
std::vector<Clip> personClips();

}  // namespace engine

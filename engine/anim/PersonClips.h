#pragma once
// The procedural clips of the person figure (see Pose.h for the figure and its joints).
#include <vector>

#include "engine/anim/Clip.h"

namespace engine {

/// The thigh and shin lengths the clips assume (units): a crouch lowers the hips to keep the feet down.
inline constexpr float kPersonThigh = 0.45f;
inline constexpr float kPersonShin = 0.45f;

/// idle, walk, run, dance1..dance5, guitar, shoot1, shoot2 and sit.
std::vector<Clip> personClips();

}  // namespace engine

#pragma once
// The procedural clips of the person figure (see BodyPose.h for the figure and its joints).
#include <vector>

#include "engine/anim/Clip.h"

namespace engine {

/// The figure the clips assume (content/templates/Person.json), in units: the hip joints below and
/// beside the hips, the knee below the hip, and the sole of the shoe below the knee from heel to toe.
inline constexpr float kPersonHipsHeight = 0.95f;
inline constexpr float kPersonHipOffsetX = 0.1f;
inline constexpr float kPersonHipOffsetY = -0.06f;
inline constexpr float kPersonThigh = 0.45f;
inline constexpr float kPersonShin = 0.44f;
inline constexpr float kPersonHeelZ = -0.085f;
inline constexpr float kPersonToeZ = 0.165f;

/// Raises or lowers the hips so that the lowest point of either shoe is on the ground, as it is in
/// the rest pose (the figure's root stands on the ground).
void plantFeet(BodyPose& pose);

/// idle, walk, run, dance1..dance5, guitar, shoot1, shoot2 and sit.
std::vector<Clip> personClips();

}  // namespace engine

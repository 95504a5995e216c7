#pragma once
// A pose of the person figure: for each named limb, a turn and a shift relative to its rest pose.
//
// The figure faces +z with its right hand toward +x. Limbs hang from their joint: an object's origin is
// the joint (hip, knee, shoulder, elbow, neck), its mesh lies below it (above it for the torso and head).
// With the engine's Euler angles (degrees) that means, for every limb:
//   negative x swings an arm or a leg forward, positive x bends a knee back; negative x bends an elbow
//   forward; positive x leans the torso or nods the head forward;
//   positive z lifts the right arm out to the side, negative z the left arm;
//   positive y turns toward the figure's right.
#include <array>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class Bone { Hips, Torso, Head, ArmL, ForearmL, ArmR, ForearmR, LegL, ShinL, LegR, ShinR };
inline constexpr int kBoneCount = 11;

/// The child object name each bone binds to ("Hips", "ArmL", ...).
std::string_view boneName(Bone bone);

struct BonePose {
    Quat rotation = identityRotation();  // applied after the rest rotation (local space)
    Vec3 offset{0, 0, 0};                // added to the rest position (parent space, units)
};

struct BodyPose {
    std::array<BonePose, kBoneCount> bones{};

    BonePose& operator[](Bone b) { return bones[static_cast<int>(b)]; }
    const BonePose& operator[](Bone b) const { return bones[static_cast<int>(b)]; }
    /// Sets a bone's turn from Euler degrees (z, then x, then y, as everywhere in the engine).
    void turn(Bone b, float x, float y = 0, float z = 0) { (*this)[b].rotation = fromEuler(Vec3(x, y, z)); }
    void shift(Bone b, const Vec3& offset) { (*this)[b].offset = offset; }
};

/// `a` at w = 0, `b` at w = 1: turns the shortest way, shifts in a straight line.
BodyPose blendPoses(const BodyPose& a, const BodyPose& b, float w);

}  // namespace engine

/*
 * Names the bones and blends two poses bone by bone, turns and shifts separately.
 */
#include "engine/anim/BodyPose.h"

namespace engine {

std::string_view boneName(Bone bone) {
    // Must keep the order of Bone, whose value is the index: Bone::ArmL is 3, so "ArmL" stands
    // fourth.
    static constexpr std::array<std::string_view, kBoneCount> names{
        "Hips", "Torso", "Head", "ArmL", "ForearmL", "ArmR", "ForearmR", "LegL", "ShinL", "LegR", "ShinR"};
    return names[static_cast<int>(bone)];
}

BodyPose blendPoses(const BodyPose& a, const BodyPose& b, float w) {
    BodyPose out;
    for (int i = 0; i < kBoneCount; ++i) {
        out.bones[i].rotation = glm::slerp(a.bones[i].rotation, b.bones[i].rotation, w);
        out.bones[i].offset = glm::mix(a.bones[i].offset, b.bones[i].offset, w);
    }
    return out;
}

}  // namespace engine

// The person clips: every clip the figure's states name exists and moves the figure, and the looping
// ones end where they start (no pop at the wrap).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Clip.h"
#include "engine/anim/PersonClips.h"

namespace {

using namespace engine;

float poseDistance(const BodyPose& a, const BodyPose& b) {
    float worst = 0;
    for (int i = 0; i < kBoneCount; ++i) {
        float dot = std::abs(glm::dot(a.bones[i].rotation, b.bones[i].rotation));
        float angle = 2 * std::acos(std::min(1.0f, dot)) * 57.29578f;  // degrees
        worst = std::max({worst, angle, 100 * glm::length(a.bones[i].offset - b.bones[i].offset)});  // cm
    }
    return worst;
}

BodyPose sampleAt(const Clip& clip, float t) {
    BodyPose p;
    clip.sample(t, p);
    return p;
}

TEST(PersonClips, EveryClipIsThereAndMovesTheFigure) {
    const char* names[] = {"idle", "walk", "run", "dance1", "dance2", "dance3", "dance4",
                           "dance5", "guitar", "shoot1", "shoot2", "sit"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const Clip* clip = findClip(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_GT(clip->length, 0);
        // Away from the rest pose, and not a still picture (except the sitting pose, which only breathes).
        EXPECT_GT(poseDistance(sampleAt(*clip, 0), BodyPose{}), 3.0f);
        float change = 0;
        for (int i = 1; i <= 8; ++i)
            change = std::max(change, poseDistance(sampleAt(*clip, 0), sampleAt(*clip, clip->length * i / 8.0f)));
        EXPECT_GT(change, 2.0f);
    }
}

TEST(PersonClips, LoopingClipsEndWhereTheyStart) {
    // The shooting clips start each cycle with the kick of a shot: their jump at the wrap is the recoil.
    const char* names[] = {"idle", "walk", "run", "dance1", "dance2", "dance3", "dance4", "dance5", "guitar", "sit"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const Clip& clip = *findClip(name);
        EXPECT_LT(poseDistance(sampleAt(clip, 0), sampleAt(clip, clip.length)), 0.5f);
        // And no jump inside the cycle either: 120 samples, neighbours close together.
        float worstStep = 0;
        for (int i = 0; i < 120; ++i)
            worstStep = std::max(worstStep, poseDistance(sampleAt(clip, clip.length * i / 120.0f),
                                                         sampleAt(clip, clip.length * (i + 1) / 120.0f)));
        EXPECT_LT(worstStep, 12.0f);
    }
}

}  // namespace

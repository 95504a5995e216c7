// The person clips: every clip the figure's states name exists and moves the figure, and the looping
// ones end where they start (no pop at the wrap); the figure they move is the content's.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Clip.h"
#include "engine/anim/PersonClips.h"
#include "engine/content/AssetRef.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"

namespace {

using namespace engine;

/// The person's measurements as the game ships them (content/assets/figures/Person.json).
const BodyFigure& person() {
    static const BodyFigure figure = [] {
        Engine engine;
        ContentLibrary& library = engine.addSubsystem<ContentLibrary>(engine);
        ContentResult r = library.open(TT_SOURCE_CONTENT_DIR);
        bool missing = false;
        const void* asset = r ? library.loadAsset("Person", assetLoaderFor<BodyFigure>(), r, missing) : nullptr;
        if (!asset) throw std::runtime_error("no person figure: " + r.message);
        return *static_cast<const BodyFigure*>(asset);
    }();
    return figure;
}

float poseDistance(const BodyPose& a, const BodyPose& b) {
    float worst = 0;
    for (int i = 0; i < kBoneCount; ++i) {
        float dot = std::abs(glm::dot(a.bones[i].rotation, b.bones[i].rotation));
        float angle = 2 * std::acos(std::min(1.0f, dot)) * 57.29578f;  // degrees
        worst = std::max({worst, angle, 100 * glm::length(a.bones[i].offset - b.bones[i].offset)});  // cm
    }
    return worst;
}

BodyPose sampleAt(const Clip& clip, float t, const BodyFigure& figure = person()) {
    BodyPose p;
    clip.sample(t, figure, p);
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

TEST(PersonClips, TheFeetArePlantedForTheFigureTheyMove) {
    // Longer legs stand the hips higher in the same pose; a figure without legs keeps its hips where
    // the clip put them; the run, in the air half the time, plants no feet and needs no figure.
    BodyFigure tall = person();
    tall.thigh *= 1.5f;
    tall.shin *= 1.5f;
    tall.hipsHeight = person().hipsHeight + 0.5f * (person().thigh + person().shin);
    const BodyFigure none;
    for (const char* name : {"walk", "dance2", "dance3", "sit"}) {   // knees bent: the legs' length shows
        SCOPED_TRACE(name);
        const Clip& clip = *findClip(name);
        EXPECT_TRUE(clip.needsFigure);
        float hipsPerson = sampleAt(clip, 0.3f)[Bone::Hips].offset.y;
        float hipsTall = sampleAt(clip, 0.3f, tall)[Bone::Hips].offset.y;
        EXPECT_GT(std::abs(hipsTall - hipsPerson), 0.001f) << "the legs' length moves the hips";
        EXPECT_FLOAT_EQ(sampleAt(clip, 0.3f, none)[Bone::Hips].offset.y, 0) << "no legs, no feet to plant";
    }
    EXPECT_FALSE(findClip("run")->needsFigure);
}

}  // namespace

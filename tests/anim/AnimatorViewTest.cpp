// Work an animator leaves out where nobody could see it: limbs out of view or frozen are not posed,
// and show the right pose as soon as they are seen.
#include <cmath>

#include "AnimFixture.h"

namespace animtest {
namespace {

class AnimatorView : public AnimFixture {
protected:
    /// A figure of its own with the fixture's two-state machine: "Go" fades from A to B over 0.3 s.
    Animator& figure(const char* name, Vec3 at, Transform** hipsOut) {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        Transform& h = engine.createObject("Hips", &o.transform()).transform();
        h.setLocalPosition(Vec3(0, 1, 0));
        *hipsOut = &h;
        auto a = std::make_unique<Animator>();
        a->parameters = {param("Direction", AnimatorParameterType::Float, 1), param("Go", AnimatorParameterType::Trigger)};
        a->states = {state("A", "probe", true, "Direction"), state("B", "probe2", true, "Direction")};
        a->transitions = {transition("A", "B", {}, "Go", 0.3f)};
        return static_cast<Animator&>(o.addComponent(std::move(a)));
    }
};

TEST_F(AnimatorView, AFigureOutOfViewKeepsItsLimbsAndShowsTheRightPoseOnceSeen) {
    // The viewer sees what stands at x < 50.
    AnimationSystem::install(engine).setViewer([](const Vec3& c, float) { return c.x < 50; });
    Transform *seenHips = nullptr, *awayHips = nullptr;
    Animator& seen = figure("Seen", Vec3(0), &seenHips);
    Animator& away = figure("Away", Vec3(100, 0, 0), &awayHips);
    play(0.5f);
    EXPECT_EQ(awayHips->localPosition(), Vec3(0, 1, 0)) << "out of view: not posed";
    EXPECT_NE(seenHips->localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(away.stateTime(), seen.stateTime()) << "its machine runs on";

    // Both start the fade; the one away comes into view in the middle of it.
    seen.setTrigger("Go");
    away.setTrigger("Go");
    play(0.1f);
    EXPECT_TRUE(away.inTransition());
    EXPECT_EQ(awayHips->localPosition(), Vec3(0, 1, 0));
    away.transform().setPosition(Vec3(10, 0, 0));
    play(1.0f / 60.0f);
    EXPECT_EQ(away.currentState(), "B");
    EXPECT_EQ(awayHips->localPosition(), seenHips->localPosition()) << "the same pose, fade and all";
    play(0.5f);
    EXPECT_EQ(awayHips->localPosition(), seenHips->localPosition());
}

TEST_F(AnimatorView, AFrozenFigureWritesNothingToItsLimbsUntilItMovesAgain) {
    Animator& anim = addAnimator({param("Direction", AnimatorParameterType::Float, 1)},
                                 {state("A", "probe", true, "Direction")});
    play(0.25f);
    anim.setFloat("Direction", 0);  // the rewind's pause
    play(1.0f / 60.0f);
    const Vec3 held = hips->localPosition();
    const uint64_t version = hips->version();
    play(0.5f);
    EXPECT_EQ(hips->version(), version) << "a pose that cannot have changed is not written again";
    EXPECT_EQ(hips->localPosition(), held);

    anim.play("A", 0.1f);  // a jump while frozen shows at once
    play(1.0f / 60.0f);
    EXPECT_NEAR(hips->localPosition().x, 0.2f, 1e-4f) << "10 % of the 2 s probe clip";
    anim.setFloat("Direction", 1);
    play(0.5f);
    EXPECT_NEAR(hips->localPosition().x, 0.7f, 1e-3f) << "and plays on from there";
}

TEST_F(AnimatorView, NothingSeenPosesNoFigureButTheMachinesRun) {
    AnimationSystem::install(engine).setNothingSeen();
    Animator& anim = addAnimator({param("Go", AnimatorParameterType::Trigger)}, {state("A", "probe"), state("B", "probe2")},
                                 {transition("A", "B", {}, "Go")});
    play(0.25f);
    anim.setTrigger("Go");
    play(0.25f);
    EXPECT_EQ(anim.currentState(), "B");
    EXPECT_EQ(hips->localPosition(), Vec3(0, 1, 0));
    AnimationSystem::install(engine).setViewer(nullptr);  // every figure seen again
    play(1.0f / 60.0f);
    EXPECT_NEAR(hips->localPosition().y, 1 + anim.stateTime(), 1e-5f);
}

}  // namespace
}  // namespace animtest

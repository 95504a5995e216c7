// Clip time under the playback speed: the rewind plays people backwards with "Direction" -1 and holds
// them with 0; time scale 0 holds everyone.
#include "AnimFixture.h"

namespace animtest {
namespace {

// Adds nothing to the fixture; it gives these tests their suite name, and gtest builds a fresh
// engine and figure for each of them.
class Playback : public AnimFixture {};

TEST_F(Playback, DirectionParameterDrivesClipTime) {
    struct Case {
        const char* label;
        bool loop;
        float startTime;   // seconds into the 2 s probe clip
        float direction;
        float timeScale;
        float expected;    // seconds into the clip after 0.5 s of frames
    };
    // Expected time is startTime + direction * timeScale * 0.5, fitted to the 2 s clip. Looping
    // wraps it: 0.2 - 0.5 = -0.3 becomes 1.7, and 1.8 + 0.5 = 2.3 becomes 0.3. A one-shot is held
    // at 0 or 2 instead.
    const Case cases[] = {
        {"forward", true, 1.0f, 1, 1, 1.5f},
        {"frozen", true, 1.0f, 0, 1, 1.0f},
        {"backwards", true, 1.0f, -1, 1, 0.5f},
        {"half speed backwards", true, 1.0f, -0.5f, 1, 0.75f},
        {"time scale 0 holds", true, 1.0f, 1, 0, 1.0f},
        {"slow motion", true, 1.0f, 1, 0.2f, 1.1f},
        {"looping wraps past the start", true, 0.2f, -1, 1, 1.7f},
        {"looping wraps past the end", true, 1.8f, 1, 1, 0.3f},
        {"one-shot stops at the start", false, 0.2f, -1, 1, 0.0f},
        {"one-shot stops at the end", false, 1.8f, 1, 1, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject& figure = engine.createObject(std::string("Figure ") + c.label);
        Transform& figureHips = engine.createObject("Hips", &figure.transform()).transform();
        auto a = std::make_unique<Animator>();
        a->parameters = {param("Direction", AnimatorParameterType::Float, 1)};
        a->states = {state("Probe", "probe", c.loop, "Direction")};
        Animator& anim = static_cast<Animator&>(figure.addComponent(std::move(a)));

        // play takes its start as a fraction of the clip, hence the division by the clip's 2 s:
        // 1.0 s is passed as 0.5.
        ASSERT_TRUE(anim.play("Probe", c.startTime / 2.0f));
        anim.setFloat("Direction", c.direction);
        engine.time().setTimeScale(c.timeScale);
        play(0.5f);
        engine.time().setTimeScale(1);

        EXPECT_NEAR(anim.stateTime(), c.expected, 1e-3f);
        EXPECT_NEAR(anim.normalizedTime(), c.expected / 2.0f, 1e-3f);
        // The pose follows the clip time.
        EXPECT_NEAR(figureHips.localPosition().x, c.expected, 1e-3f);
        // Removed at once, so figures of earlier cases are not animated along with the next one.
        engine.destroyImmediate(figure);
    }
}

TEST_F(Playback, StateSpeedMultipliesTheParameter) {
    // The state is written out in full because the state() helper fixes the state's own speed at
    // 1.
    Animator& anim = addAnimator({param("Direction", AnimatorParameterType::Float, 1)},
                                 {{"Probe", "probe", true, 0.5f, "Direction"}});
    anim.setFloat("Direction", -1);
    anim.play("Probe", 0.5f);
    play(1.0f);
    EXPECT_NEAR(anim.currentSpeed(), -0.5f, 1e-6f);
    // Starts at 0.5 of 2 s, which is 1.0 s, and runs one second at 0.5 * -1 = -0.5, ending at 0.5
    // s.
    EXPECT_NEAR(anim.stateTime(), 0.5f, 1e-3f);
}

TEST_F(Playback, DefaultStateStartsAtTheFirstUpdate) {
    Animator& anim = addAnimator({}, {state("A", "probe"), state("B", "probe2")});
    // Set after the animator was added and still honoured, because no state is entered before the
    // first frame. B is not the first state, so falling back to A would show.
    anim.defaultState = "B";
    EXPECT_EQ(anim.currentState(), "");
    play(0.25f);
    EXPECT_EQ(anim.currentState(), "B");
    EXPECT_NEAR(hips->localPosition().y, 1.25f, 1e-3f);  // rest y 1 plus the probe's clip time
    EXPECT_NEAR(hips->localPosition().x, 0.0f, 1e-6f);
}

TEST_F(Playback, DisabledAnimatorHoldsItsPoseAndState) {
    Animator& anim = addAnimator({param("Direction", AnimatorParameterType::Float, 1),
                                  param("Go", AnimatorParameterType::Trigger)},
                                 {state("A", "probe", true, "Direction"), state("B", "probe2")},
                                 {transition("any", "B", {}, "Go")});
    play(0.5f);
    const Vec3 held = hips->localPosition();
    ASSERT_NEAR(held.x, 0.5f, 1e-3f);

    // Both changes would show if the animator still ran: the direction would turn the clip back
    // from 0.5 s, and the trigger would move it to B.
    anim.setEnabled(false);
    anim.setFloat("Direction", -1);
    anim.setTrigger("Go");
    play(1.0f);
    EXPECT_EQ(anim.currentState(), "A");
    EXPECT_NEAR(anim.stateTime(), 0.5f, 1e-4f);
    EXPECT_EQ(hips->localPosition(), held);
    EXPECT_TRUE(anim.isTriggerSet("Go"));  // parameters still take values while switched off

    // Switched on again it carries on from the held moment: the waiting trigger fires first.
    anim.setEnabled(true);
    play(0.25f);
    EXPECT_EQ(anim.currentState(), "B");
    EXPECT_FALSE(anim.isTriggerSet("Go"));
}

TEST_F(Playback, StartDisabledLeavesTheRestPoseUntilEnabled) {
    // Disabled before it is added, so not even one frame can enter a state or move the hips from
    // their rest at (0, 1, 0).
    Animator& anim = addAnimator({}, {state("A", "probe")}, {}, /*startEnabled=*/false);
    EXPECT_FALSE(anim.enabled());
    play(0.5f);
    EXPECT_EQ(hips->localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(anim.currentState(), "");
    anim.setEnabled(true);
    play(0.5f);
    EXPECT_EQ(anim.currentState(), "A");
    EXPECT_NEAR(hips->localPosition().x, 0.5f, 1e-3f);
}

TEST_F(Playback, InactiveObjectAndDestroyedAnimatorAreSkipped) {
    Animator& anim = addAnimator({}, {state("A", "probe")});
    AnimationSystem* system = AnimationSystem::of(engine);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->count(), 1u);
    play(0.25f);
    root->setActive(false);
    play(0.5f);
    // The half second spent inactive adds nothing: the clip stays at the 0.25 s it had reached.
    EXPECT_NEAR(anim.stateTime(), 0.25f, 1e-3f);
    root->setActive(true);
    // Neither `root` nor `anim` may be used after this; only the system's count is read once the
    // frames have run.
    engine.destroy(*root);
    play(0.1f);
    EXPECT_EQ(system->count(), 0u);
}

// Does not use the fixture, whose SetUp installs the system before any animator exists; here the
// animator comes first and has to be picked up by the later install.
TEST(AnimationSystemInstall, AnimatorsMadeBeforeInstallJoin) {
    registerProbeClips();
    Engine engine;
    GameObject& figure = engine.createObject("Figure");
    Transform& hips = engine.createObject("Hips", &figure.transform()).transform();
    auto a = std::make_unique<Animator>();
    a->states = {state("A", "probe")};
    figure.addComponent(std::move(a));
    AnimationSystem& first = AnimationSystem::install(engine);
    EXPECT_EQ(&AnimationSystem::install(engine), &first);  // one per engine
    engine.runFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(hips.localPosition().x, 0.5f, 1e-3f);
}

TEST_F(Playback, CrossFadeBlendsFromTheOldPose) {
    Animator& anim = addAnimator({param("Go", AnimatorParameterType::Trigger)},
                                 {state("A", "probe"), state("B", "probe2")},
                                 {transition("A", "B", {}, "Go", /*duration=*/0.5f)});
    play(1.0f);  // A at 1.0 s: hips (1, 1, 0)
    anim.setTrigger("Go");
    play(0.25f);  // halfway: A has gone on to 1.25, B is at 0.25
    EXPECT_TRUE(anim.inTransition());
    // At half weight the probe gives 0.5 * 1.25 = 0.625 on x, and probe2 adds 0.5 * 0.25 = 0.125
    // to the rest height of 1.
    EXPECT_NEAR(hips->localPosition().x, 0.5f * 1.25f, 0.02f);
    EXPECT_NEAR(hips->localPosition().y, 1 + 0.5f * 0.25f, 0.02f);
    play(0.5f);
    EXPECT_FALSE(anim.inTransition());
    EXPECT_NEAR(hips->localPosition().x, 0.0f, 1e-5f);
    // 0.75 s after the trigger the 0.5 s fade is over. B has run since the fade began, so y is 1 +
    // 0.75, and nothing of A is left on x.
    EXPECT_NEAR(hips->localPosition().y, 1.75f, 1e-3f);
}

}  // namespace
}  // namespace animtest

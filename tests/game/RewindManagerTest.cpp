// The time manager: the freeze, the playback and the recharge in their order and timing, the tap, the
// charge at and past full, the physics step that follows the time scale (never hanging at a scale or
// step of 0), and normal time restored when a level is left in slow motion.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "tests/game/RewindFixture.h"

namespace {

using engine::Vec3;
using rewindtest::framesOf;
using rewindtest::RewindWorld;
using vehicletest::kStep;

/// A world with one car body driving along z (moved by the test) that has recorded a second.
struct Sequence {
    Sequence() : car(w.addCarBody()) { drive(framesOf(1)); }
    void drive(int n) {
        for (int i = 0; i < n; ++i) {
            car.transform().setPosition(car.transform().position() + Vec3(0, 0, 0.5f));
            w.steps(1);
        }
    }
    void tap() {
        w.finger->release();
        w.finger->press(100);
        w.steps(1);
    }
    TimeManager& m() { return *w.manager; }

    RewindWorld w;
    TimeBody& car;
};

TEST(RewindManager, ALevelStartsReadyWithAFullCharge) {
    RewindWorld w;
    w.steps(1);
    EXPECT_TRUE(w.manager->rewindAvailable);
    EXPECT_EQ(w.manager->fluxCharge, 1);
    EXPECT_FALSE(w.manager->isRewinding);
    EXPECT_FALSE(w.manager->recharching);
    EXPECT_EQ(w.manager->fixedDeltaTime, kStep) << "the authored step, read at the first frame";
    EXPECT_EQ(w.hub->timeManager.get(), w.manager);
}

TEST(RewindManager, ACrashFreezesForASecondPlaysBackForThreeAndThenRecharges) {
    Sequence s;
    s.m().DoRewind();
    // Everything up to the freeze happens inside the call.
    EXPECT_FALSE(s.m().rewindAvailable);
    EXPECT_TRUE(s.m().isRewinding);
    EXPECT_FALSE(s.m().rewindStarted);
    EXPECT_TRUE(s.car.isPaused);
    EXPECT_EQ(s.m().counts.rewinds, 1);

    int frame = 0, playbackFrame = -1, endFrame = -1;
    float chargeBeforePlayback = 0;
    const Vec3 frozenAt = s.car.transform().position();
    while (s.m().isRewinding && frame < 400) {
        if (!s.m().rewindStarted) chargeBeforePlayback = s.m().fluxCharge;
        s.w.steps(1);
        ++frame;
        if (playbackFrame < 0 && s.m().rewindStarted) playbackFrame = frame;
        if (playbackFrame < 0) {
            ASSERT_EQ(s.car.transform().position(), frozenAt) << "nothing moves while frozen";
        }
    }
    endFrame = frame;
    EXPECT_NEAR(playbackFrame, framesOf(1), 1);
    EXPECT_NEAR(endFrame - playbackFrame, framesOf(3), 1);
    EXPECT_EQ(chargeBeforePlayback, 1) << "the charge holds while frozen";
    EXPECT_NEAR(s.m().fluxCharge, 0, 0.02f) << "drained over the playback";
    EXPECT_EQ(s.car.transform().position().z, 0.5f) << "played back to its oldest record (50 steps)";
    EXPECT_FALSE(s.car.isRewinding);
    EXPECT_TRUE(s.m().recharching);
    EXPECT_FALSE(s.m().rewindAvailable);
    // Time resumes at 0.2 and the ease back toward 1 has taken one frame's step already.
    EXPECT_GE(s.w.engine.time().timeScale(), 0.2f);
    EXPECT_LT(s.w.engine.time().timeScale(), 0.25f);
    EXPECT_EQ(s.m().counts.rewindsCutShort, 0);
}

TEST(RewindManager, TheSlowMotionEasesBackToNormalSpeedOverOneSecondOfGameTime) {
    Sequence s;
    s.m().DoRewind();
    while (s.m().isRewinding) s.w.steps(1);
    engine::Time& time = s.w.engine.time();
    double startedAt = time.time();
    float last = time.timeScale();
    while (time.timeScale() < 1 && time.time() - startedAt < 3) {
        s.w.steps(1);
        ASSERT_GE(time.timeScale(), last) << "only ever faster";
        last = time.timeScale();
    }
    EXPECT_EQ(time.timeScale(), 1);
    EXPECT_NEAR(time.time() - startedAt, 1.0, 0.05);
}

TEST(RewindManager, AnEmptyChargeRefillsInTwentySecondsAndTheRewindIsAvailableAgain) {
    Sequence s;
    s.m().DoRewind();
    while (s.m().isRewinding) s.w.steps(1);
    engine::Time& time = s.w.engine.time();
    const double endedAt = time.time();
    int guard = 0;
    while (!s.m().rewindAvailable && ++guard < 5000) {
        s.w.steps(1);
        // One frame may take it a hair past full; the next sets it to exactly 1.
        ASSERT_LE(s.m().fluxCharge, 1.0f + kStep / 20);
    }
    EXPECT_NEAR(time.time() - endedAt, 20.0, 0.1) << "game seconds from empty to full";
    EXPECT_EQ(s.m().fluxCharge, 1);
    EXPECT_FALSE(s.m().recharching);
}

TEST(RewindManager, ATapWhileFrozenIsIgnoredATapInPlaybackEndsItInThatFrame) {
    struct Case {
        const char* what;
        float tapAfter;     // seconds after the crash
        bool endsAtOnce;
    };
    for (const Case c : {Case{"while frozen", 0.5f, false}, Case{"in playback", 2.5f, true}}) {
        SCOPED_TRACE(c.what);
        Sequence s;
        s.m().DoRewind();
        s.w.steps(framesOf(c.tapAfter) - 1);
        const float chargeBefore = s.m().fluxCharge;
        s.tap();
        EXPECT_EQ(s.m().isRewinding, !c.endsAtOnce);
        EXPECT_EQ(s.car.isRewinding, false);
        EXPECT_EQ(s.m().counts.rewindsCutShort, c.endsAtOnce ? 1 : 0);
        if (c.endsAtOnce) {
            // The drain stops where the tap found it: about half the charge is kept.
            EXPECT_NEAR(s.m().fluxCharge, chargeBefore, 0.03f);
            EXPECT_GT(s.m().fluxCharge, 0.05f);
            EXPECT_TRUE(s.m().recharching);
            EXPECT_LT(s.w.engine.time().timeScale(), 0.25f);
            const float kept = s.m().fluxCharge;
            s.w.steps(framesOf(3));
            EXPECT_GT(s.m().fluxCharge, kept) << "the drain is gone; only the recharge moves the charge";
        } else {
            s.w.steps(framesOf(1));
            EXPECT_TRUE(s.m().rewindStarted) << "the playback still comes";
            EXPECT_TRUE(s.car.isRewinding);
        }
    }
}

TEST(RewindManager, AChargeCutShortRefillsSoonerThanAnEmptyOne) {
    double seconds[2] = {0, 0};
    for (int cut = 0; cut < 2; ++cut) {
        Sequence s;
        s.m().DoRewind();
        s.w.steps(framesOf(2));
        if (cut) s.tap();
        while (s.m().isRewinding) s.w.steps(1);
        const double endedAt = s.w.engine.time().time();
        while (!s.m().rewindAvailable) s.w.steps(1);
        seconds[cut] = s.w.engine.time().time() - endedAt;
    }
    EXPECT_LT(seconds[1], seconds[0] - 5);
}

TEST(RewindManager, AChargePushedPastFullIsExactlyFullInTheNextFrame) {
    Sequence s;
    s.m().DoRewind();
    while (s.m().isRewinding) s.w.steps(1);
    s.w.steps(5);
    ASSERT_TRUE(s.m().recharching);
    s.m().fluxCharge = 1.07f;  // peeps collected while recharging
    s.w.steps(1);
    EXPECT_EQ(s.m().fluxCharge, 1);
    EXPECT_TRUE(s.m().rewindAvailable);
    EXPECT_FALSE(s.m().recharching);
}

TEST(RewindManager, DuringPlaybackTheDrainOverridesAnyChargeGained) {
    Sequence s;
    s.m().DoRewind();
    s.w.steps(framesOf(2));
    const float draining = s.m().fluxCharge;
    s.m().fluxCharge += 0.1f;  // a peep collected during playback
    s.w.steps(1);
    EXPECT_LT(s.m().fluxCharge, draining);
}

TEST(RewindManager, ThePhysicsStepShrinksWithTheSlowMotionKeepingStepsPerRealSecond) {
    Sequence s;
    s.m().DoRewind();
    while (s.m().isRewinding) s.w.steps(1);
    engine::Time& time = s.w.engine.time();
    const uint64_t before = time.physicsStepCount();
    for (int i = 0; i < 50; ++i) {
        const float scale = time.timeScale();  // the scale the manager's frame will see
        s.w.steps(1);
        EXPECT_FLOAT_EQ(time.fixedDeltaTime(), kStep * scale);
    }
    // 50 frames of 0.02 s real time: about 50 steps, where the authored step would give about 15.
    EXPECT_NEAR(static_cast<double>(time.physicsStepCount() - before), 50, 2);
}

TEST(RewindManager, StopTimeStopsThePhysicsWithoutHangingTheFrameLoop) {
    Sequence s;
    engine::Time& time = s.w.engine.time();
    s.m().StopTime();
    EXPECT_EQ(time.timeScale(), 0);
    EXPECT_EQ(time.fixedDeltaTime(), 0);
    const uint64_t steps = time.physicsStepCount(), frames = time.frameCount();
    s.w.steps(100);
    EXPECT_EQ(time.frameCount(), frames + 100);
    EXPECT_EQ(time.physicsStepCount(), steps);
    time.setTimeScale(1);
    s.w.steps(3);
    EXPECT_EQ(time.fixedDeltaTime(), kStep) << "back to the authored step with the time scale";
    EXPECT_GT(time.physicsStepCount(), steps);
}

TEST(RewindManager, ALevelLeftInSlowMotionLeavesNormalTimeBehind) {
    Sequence s;
    s.m().DoRewind();
    while (s.m().isRewinding) s.w.steps(1);
    s.w.steps(3);
    engine::Time& time = s.w.engine.time();
    ASSERT_LT(time.timeScale(), 0.5f);
    ASSERT_LT(time.fixedDeltaTime(), kStep);
    s.w.engine.destroy(s.m().gameObject());  // a restart reloads the scene
    s.w.steps(1);
    EXPECT_EQ(time.timeScale(), 1);
    EXPECT_EQ(time.fixedDeltaTime(), kStep);
    // The next level's manager takes the authored step as its base.
    auto& next = s.w.engine.createObject("TimeManager").addComponent<TimeManager>();
    s.w.steps(2);
    EXPECT_EQ(next.fixedDeltaTime, kStep);
    EXPECT_EQ(time.timeScale(), 1);
}

TEST(RewindManager, TheFreezeKillsACarsTweensWhereTheyAre) {
    RewindWorld w;
    TimeBody& car = w.addCarBody(Vec3(0, 0, 0), "Car");
    w.steps(2);
    engine::tweenLocalMoveX(car.transform(), 4, 10);  // a lane change under way
    w.steps(5);
    const float x = car.transform().position().x;
    ASSERT_GT(x, 0);
    w.manager->DoRewind();
    w.steps(framesOf(0.5f));
    EXPECT_EQ(car.transform().position().x, x) << "killed where it was";
    EXPECT_EQ(w.engine.tweens().count(), 0u) << "no tween of the car is left";
}

}  // namespace

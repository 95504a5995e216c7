// Tweens: the default easing, loops back and forth (counted and endless), kills, kill-all and
// rewind-and-pause on a transform, targets that die, integer rounding, rotation the shortest way,
// scaled time, and callbacks that add and kill tweens while the tweens update.
#include <gtest/gtest.h>

#include <cmath>

#include "Recorder.h"
#include "engine/tween/TweenManager.h"
#include "support/ParamNames.h"

using namespace engine;
using tt_test::HookLog;
using tt_test::Recorder;
using tt_test::spawn;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Tweens : public ::testing::Test {
protected:
    HookLog log;
    Engine e;
    float value = 0;
    int completions = 0;

    // The tween starts from what `value` holds, so a test that wants a start other than 0 sets it
    // first. The handle is returned so that loops, delay or another easing can be chained on.
    TweenHandle tweenValue(float to, float duration) {
        return tweenFloat([this] { return value; }, [this](float v) { value = v; }, to, duration)
            .onComplete([this] { ++completions; });
    }
    /// Runs `seconds` of frames at 60 frames per second.
    void run(float seconds) { e.runFrames(static_cast<int>(std::lround(seconds * 60)), kFrame); }
};

TEST_F(Tweens, DefaultEasingIsOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    tweenValue(1, 1);
    run(0.5f);
    // Out-quad is 1 - (1 - t)^2, which at t = 0.5 gives 1 - 0.25 = 0.75.
    EXPECT_NEAR(value, 0.75f, 1e-4) << "half way through an out-quad is three quarters of the way";
    EXPECT_NEAR(evaluateEase(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
}

TEST_F(Tweens, EveryCurveStartsAtZeroAndLandsOnOne) {
    // Walks the enum by its numbers, so it covers just the curves listed from Linear to
    // InOutBounce. One added outside that range would not be tested here.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease ease = static_cast<Ease>(i);
        EXPECT_NEAR(evaluateEase(ease, 0), 0.0f, 1e-5) << "curve " << i;
        // The end is compared exactly, unlike the start: a finished tween must land on its target
        // with no rounding left over, and other tests here compare end values with EXPECT_EQ.
        EXPECT_EQ(evaluateEase(ease, 1), 1.0f) << "curve " << i;
    }
    EXPECT_NEAR(evaluateEase(Ease::Linear, 0.3f), 0.3f, 1e-6);
    EXPECT_NEAR(evaluateEase(Ease::InQuad, 0.5f), 0.25f, 1e-6);
    // The first half of in-out-quad is 2 * t^2, so 2 * 0.0625 = 0.125.
    EXPECT_NEAR(evaluateEase(Ease::InOutQuad, 0.25f), 0.125f, 1e-6);
    EXPECT_LT(evaluateEase(Ease::InBack, 0.2f), 0.0f) << "back curves overshoot";
}

TEST_F(Tweens, YoyoTwoLoopsEndsAtTheStartWithOneCallback) {
    value = 2;
    // Each loop lasts 0.5 s, or 30 frames, so the turn is at frame 30 and the end at frame 60.
    tweenValue(10, 0.5f).loops(2, LoopType::Yoyo);
    std::vector<float> seen;
    // Stops one frame short of the end, so the callback must not have run yet.
    for (int i = 0; i < 59; ++i) {
        e.runFrame(kFrame);
        seen.push_back(value);
    }
    EXPECT_EQ(completions, 0);
    // Two frames rather than one, because sixty float steps of 1/60 need not add up to exactly one
    // second.
    e.runFrames(2, kFrame);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(completions, 1);
    // Another second of frames shows that the finished tween neither runs again nor repeats its
    // callback.
    run(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(e.tweens().count(), 0u);
    // Forward to 10 in the first half, back in the second; the way back is the way out played backwards.
    EXPECT_NEAR(*std::max_element(seen.begin(), seen.end()), 10.0f, 0.01f);
    // seen[29] is the value after frame 30, at the turn. Entries k places before and after it must
    // match: for k = 5 these are frames 25 and 35. An easing applied afresh to the way back would
    // not mirror like this.
    for (int k = 5; k < 25; ++k) EXPECT_NEAR(seen[29 + k], seen[29 - k], 1e-3) << "frame " << k << " after the turn";
}

TEST_F(Tweens, RestartLoopsEndAtTheTarget) {
    tweenValue(4, 0.25f).loops(3, LoopType::Restart).ease(Ease::Linear);
    e.runFrames(15 + 6, kFrame);  // 0.1 s into the second run
    // The first 15 frames are one full run of 0.25 s. The next 6 are 0.1 s of the second, so the
    // value is 4 * 0.1 / 0.25 = 1.6.
    EXPECT_NEAR(value, 1.6f, 1e-3) << "the second run started again from the start value";
    run(0.5f);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, EndlessYoyoNeverCompletes) {
    TweenHandle h = tweenValue(1, 0.3f).loops(-1, LoopType::Yoyo);
    float low = 1, high = 0;
    // 6000 frames are 100 s, about 166 trips there and back at 0.6 s each, enough for a drift in
    // the loop timing to push the value out of its range.
    for (int i = 0; i < 60 * 100; ++i) {
        e.runFrame(kFrame);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_TRUE(h.active());
    EXPECT_EQ(completions, 0);
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 1.0f);
}

TEST_F(Tweens, KillWithAndWithoutCompleting) {
    TweenHandle plain = tweenValue(10, 1);
    run(0.5f);
    float reached = value;
    plain.kill();
    run(0.5f);
    EXPECT_EQ(value, reached) << "killed where it was";
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(plain.active());
    plain.kill(true);  // a dead handle does nothing
    EXPECT_EQ(completions, 0);

    value = 0;
    TweenHandle yoyo = tweenValue(10, 1).loops(2, LoopType::Yoyo);
    run(0.5f);
    // Killed half way through the first loop, yet completing goes to the end of the whole tween,
    // not of the loop it is in. After an even number of yoyo loops that is the start value.
    yoyo.kill(true);
    EXPECT_EQ(value, 0.0f) << "completing a two-loop yoyo lands on the start value";
    EXPECT_EQ(completions, 1);
    yoyo.kill(true);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, KillTweensOnATransform) {
    Transform& t = e.createObject("Clock").transform();
    Transform& other = e.createObject("Other").transform();
    int done = 0;
    tweenScale(t, Vec3(2), 1).onComplete([&] { ++done; });
    tweenLocalMoveX(t, 5, 1).onComplete([&] { ++done; });
    tweenMove(other, Vec3(0, 0, 10), 1);
    run(0.25f);
    // A copy, so that it can be compared after more frames have run.
    Vec3 scaleThen = t.localScale();
    // Both tweens on this transform are found and counted, though one drives its scale and the
    // other its position.
    EXPECT_EQ(killTweens(t), 2);
    run(1);
    EXPECT_EQ(t.localScale(), scaleThen);
    EXPECT_EQ(done, 0);
    EXPECT_NEAR(other.position().z, 10, 1e-4) << "the other transform's tween ran on";

    tweenScale(t, Vec3(3), 1).onComplete([&] { ++done; });
    // No frame runs between this call and the checks, so completing has to write the end value and
    // run the callback before the call returns.
    EXPECT_EQ(killTweens(t, true), 1);
    EXPECT_EQ(t.localScale(), Vec3(3));
    EXPECT_EQ(done, 1);
}

TEST_F(Tweens, RewindAndPauseGoesBackToTheStartAndStays) {
    Transform& t = e.createObject("Car").transform();
    // A start away from the origin, so that going back to the start can't be mistaken for a reset
    // to zero.
    t.setPosition(Vec3(1, 0, 0));
    TweenHandle h = tweenMoveX(t, 3, 1).delay(0.2f);
    run(0.7f);
    // Less the 0.2 s delay, 0.5 s of the tween have run. Out-quad is then at 0.75, so x is about 1
    // + 2 * 0.75 = 2.5.
    EXPECT_GT(t.position().x, 1.5f);
    EXPECT_EQ(rewindAndPauseTweens(t), 1);
    EXPECT_EQ(t.position().x, 1.0f);
    // Longer than the delay and the duration together (1.2 s), so a tween that was not paused
    // would have reached 3 by now.
    run(2);
    EXPECT_EQ(t.position().x, 1.0f);
    EXPECT_TRUE(h.active()) << "rewound and paused, not killed";
}

TEST_F(Tweens, TweenOfADestroyedTargetDiesSilently) {
    GameObject& obj = e.createObject("Popup");
    int done = 0;
    TweenHandle h = tweenLocalMoveY(obj.transform(), 5, 1).onComplete([&] { ++done; });
    run(0.1f);
    e.destroy(obj);
    // More than the time the tween had left, so it would have completed and counted if it had
    // outlived its target.
    run(2);
    EXPECT_FALSE(h.active());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(e.tweens().count(), 0u);
}

TEST_F(Tweens, TweenTiedToABehaviourDiesWithIt) {
    Recorder& r = spawn(e, log, "Manager");
    struct Charge {
        float value = 1;
    };
    // Shared with the two lambdas, so the value outlives the behaviour and the test can still read
    // whether anything writes to it.
    auto charge = std::make_shared<Charge>();
    TweenHandle h = tweenFloat([charge] { return charge->value; }, [charge](float v) { charge->value = v; }, 0, 3)
                        .target(r);
    run(1);
    e.destroy(r.gameObject());
    // Lets the destruction take effect before the value is read. From then on it must stand still,
    // though about 1.9 s of the tween are left.
    run(0.1f);
    float left = charge->value;
    run(1);
    EXPECT_EQ(charge->value, left);
    EXPECT_FALSE(h.active());
}

/// A behaviour that tweens its own field and a transform, as game code does: through its members.
class Gauge : public Behaviour {
public:
    float level = 0;
    int filled = 0;
    // The getter, the setter and the callback all hold `this`, so the tween must not outlive the
    // gauge.
    TweenHandle fill(float seconds) {
        return tweenFloat([this] { return level; }, [this](float v) { level = v; }, 1, seconds)
            .onComplete([this] { ++filled; });
    }
    // Two objects matter here: the transform is what the tween moves, while the callback needs the
    // gauge. The tween has to stop when either of them goes.
    TweenHandle slide(Transform& t, float seconds) {
        return tweenMoveX(t, 5, seconds).onComplete([this] { ++filled; });
    }
};

TEST_F(Tweens, ABehavioursOwnTweensDieWithItAndNeverTouchItAfterwards) {
    GameObject& obj = e.createObject("Gauge");
    Gauge& g = obj.addComponent<Gauge>();
    TweenHandle own = g.fill(3);
    TweenHandle slide = g.slide(obj.transform(), 3);
    // Moves the same transform as the slide but has no link to the gauge, which shows that the
    // gauge's end takes only its own tweens.
    TweenHandle plain = tweenMoveY(obj.transform(), 5, 1);  // not started by the gauge
    run(0.5f);
    EXPECT_GT(g.level, 0);
    EXPECT_GT(obj.transform().position().x, 0);

    e.destroy(g);  // the behaviour alone: its object and transform stay
    run(1);        // the gauge is freed at the end of the first of these frames; its tweens had 2.5 s to go
    EXPECT_FALSE(own.active()) << "a getter/setter tween of a freed behaviour would write into freed memory";
    EXPECT_FALSE(slide.active()) << "its callback reaches into the freed behaviour";
    EXPECT_EQ(obj.transform().position().y, 5) << "a tween the gauge did not start runs on to its end";
    const float x = obj.transform().position().x;
    run(1);
    EXPECT_EQ(obj.transform().position().x, x) << "the gauge's slide stopped where it was";
    EXPECT_FALSE(plain.active());
    EXPECT_EQ(e.tweens().count(), 0u);
}

TEST_F(Tweens, ATweenABehaviourStartsOnATransformStaysThatTransformsTarget) {
    GameObject& obj = e.createObject("Gauge");
    Gauge& g = obj.addComponent<Gauge>();
    TweenHandle slide = g.slide(obj.transform(), 1);
    // Called through the gauge, but the tween is looked up by its transform. Being tied to a
    // behaviour must not replace the target.
    EXPECT_EQ(g.killTweens(obj.transform()), 1) << "kill-all on the transform finds it";
    EXPECT_FALSE(slide.active());
    // A kill that does not complete must not run the callback.
    EXPECT_EQ(g.filled, 0);
}

struct IntCase {
    int from, to;
};

class IntTween : public Tweens, public ::testing::WithParamInterface<IntCase> {};

TEST_P(IntTween, EasedValueIsRoundedToTheNearestInteger) {
    const IntCase& c = GetParam();
    int counter = c.from;
    std::vector<int> seen;
    tweenInt([&] { return counter; },
             [&](int v) {
                 counter = v;
                 seen.push_back(v);
             },
             c.to, 1)
        .ease(Ease::Linear);
    for (int frame = 1; frame <= 60; ++frame) {
        e.runFrame(kFrame);
        double exact = c.from + (c.to - c.from) * (frame / 60.0);
        // At a half-way point a tiny float error decides which way the value rounds, so those
        // frames are skipped. From 0 to 10, frame 3 is exactly 0.5 and left out; frame 4 is 0.667
        // and must give 1.
        if (std::fabs(exact - std::floor(exact) - 0.5) > 0.01) {  // away from the half-way points
            EXPECT_EQ(counter, static_cast<int>(std::lround(exact))) << "frame " << frame;
        }
    }
    // One spare frame, in case sixty float steps stay just short of one second.
    e.runFrame(kFrame);
    EXPECT_EQ(counter, c.to);
    // The limit is an integer division, so 7 to -13 allows 20 / 30 + 1 = 1. The other two cases
    // come to 1 as well: the counter may never skip a number.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LE(std::abs(seen[i] - seen[i - 1]), std::abs(c.to - c.from) / 30 + 1) << "no jumps";
}

INSTANTIATE_TEST_SUITE_P(Cases, IntTween, ::testing::Values(IntCase{0, 10}, IntCase{7, -13}, IntCase{100, 103}),
                         [](const auto& info) {
                             std::string name = "From";
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so a negative end such as -13 can't go in as it is.
                             name += tt_test::numberName(info.param.from);
                             name += "To";
                             name += tt_test::numberName(info.param.to);
                             return name;
                         });

TEST_F(Tweens, IntTweenRoundsHalfAwayFromZero) {
    int up = 0, down = 0;
    tweenInt([&] { return up; }, [&](int v) { up = v; }, 1, 1).ease(Ease::Linear);
    tweenInt([&] { return down; }, [&](int v) { down = v; }, -1, 1).ease(Ease::Linear);
    // 0.25 is exact in binary, so two frames give precisely 0.5 and -0.5. Rounding with floor(x +
    // 0.5) would turn the second into 0 instead of -1.
    e.runFrames(2, 0.25f);  // exactly half way
    EXPECT_EQ(up, 1);
    EXPECT_EQ(down, -1);
}

// The angle in degrees of the turn from one rotation to the other. A quaternion and its negative
// are the same rotation, hence the absolute value; the cap at 1 keeps rounding from pushing acos
// out of its range, where it gives NaN.
float angleBetween(const Quat& a, const Quat& b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(std::min(d, 1.0f)));
}

TEST_F(Tweens, LocalRotationTakesTheShortWay) {
    Transform& t = e.createObject("Car").transform();
    t.setLocalEulerAngles(Vec3(0, 350, 0));
    // From 350 to 10 is 20 degrees through 0, or 340 the other way. Half way is 0 on the short
    // path and 180 on the long one.
    tweenLocalRotate(t, Vec3(0, 10, 0), 1).ease(Ease::Linear);
    run(0.5f);
    EXPECT_LT(angleBetween(t.localRotation(), identityRotation()), 0.5f) << "half way is straight ahead";
    run(0.6f);
    EXPECT_LT(angleBetween(t.localRotation(), fromEuler(Vec3(0, 10, 0))), 0.1f);

    // The same rotation written with a negative quaternion must not send it the long way round.
    t.setLocalRotation(-fromEuler(Vec3(0, 30, 0)));
    tweenLocalRotate(t, Vec3(0, 50, 0), 1).ease(Ease::Linear);
    float most = 0;
    for (int i = 0; i < 61; ++i) {
        e.runFrame(kFrame);
        // 40 is the middle between 30 and 50, so on the short way no frame is more than 10 degrees
        // from it. The long way would pass the opposite side, 180 degrees off.
        most = std::max(most, angleBetween(t.localRotation(), fromEuler(Vec3(0, 40, 0))));
    }
    EXPECT_LE(most, 10.1f);
}

TEST_F(Tweens, LocalRotationUnderARotatedParent) {
    Transform& parent = e.createObject("Parent").transform();
    // With the parent turned, local and world rotation differ, so a tween that wrote its target as
    // a world rotation would fail the first check.
    parent.setRotation(fromEuler(Vec3(0, 90, 0)));
    Transform& t = e.createObject("Child", &parent).transform();
    tweenLocalRotate(t, Vec3(0, 0, 40), 1);
    run(1.1f);
    EXPECT_LT(angleBetween(t.localRotation(), fromEuler(Vec3(0, 0, 40))), 0.1f);
    // World rotation is the parent's times the child's own, in that order.
    EXPECT_LT(angleBetween(t.rotation(), fromEuler(Vec3(0, 90, 0)) * fromEuler(Vec3(0, 0, 40))), 0.1f);
}

TEST_F(Tweens, RunInScaledTime) {
    e.time().setTimeScale(0.5f);
    tweenValue(1, 1).ease(Ease::Linear);
    run(1);
    // One second of frames at half speed is 0.5 s for the tween.
    EXPECT_NEAR(value, 0.5f, 1e-3);
    run(1.1f);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, TimeScaleTweenFromSlowMotionBackToNormal) {
    // Slow motion after a rewind: 0.2 back to 1 over one second of scaled time.
    e.time().setTimeScale(0.2f);
    bool done = false;
    // The tween drives the very scale it is timed by, so each frame takes a larger step of scaled
    // time than the one before.
    tweenFloat([] { return Engine::current().time().timeScale(); }, [](float s) { Engine::current().time().setTimeScale(s); }, 1, 1)
        .onComplete([&] {
            Engine::current().time().setTimeScale(1);
            done = true;
        });
    int frames = 0;
    float previous = 0.2f;
    // The limit keeps the test from hanging if the tween never ends.
    while (!done && frames < 600) {
        e.runFrame(kFrame);
        ++frames;
        EXPECT_GE(e.time().timeScale(), previous);
        previous = e.time().timeScale();
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(e.time().timeScale(), 1.0f);
    EXPECT_GT(frames, 60) << "one second of scaled time takes longer in real time";
    // Even if the scale stayed at 0.2, one second of scaled time would take 5 s, or 300 frames. As
    // it only rises, the tween must finish sooner.
    EXPECT_LT(frames, 300);
}

TEST_F(Tweens, DelayHoldsTheStartValue) {
    value = 3;
    tweenValue(5, 0.5f).delay(0.5f);
    // 27 frames, just inside the delay of 30.
    run(0.45f);
    EXPECT_EQ(value, 3.0f);
    run(1.1f);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(Tweens, TweenMadeInAnEachFrameHookAdvancesThatFrame) {
    bool made = false;
    spawn<Recorder>(e, log, "Hud", [&](Recorder& r) {
        r.onFrame = [&](Recorder&) {
            // The hook runs in each frame, but the tween is to be made once.
            if (made) return;
            made = true;
            tweenValue(1, 2 * kFrame).ease(Ease::Linear);
        };
    });
    e.runFrame(kFrame);
    // A linear tween of two frames stands at one half after one step, so the tweens must be
    // updated after the frame hooks. If they went first, the value would still be 0.
    EXPECT_NEAR(value, 0.5f, 1e-4);
}

TEST_F(Tweens, CallbacksThatAddAndKillTweensDuringTheUpdate) {
    float later = 0, chained = 0;
    TweenHandle laterHandle;
    int laterCompletions = 0;
    float laterAtKill = -1;
    std::vector<TweenHandle> many;
    // This replaces the callback set by tweenValue, so it has to count by itself. The total of 1
    // checked below shows that the two don't both run.
    tweenValue(1, 0.1f).onComplete([&] {
        ++completions;
        laterAtKill = later;
        // The handle is filled in further down, after this lambda is made. It is captured by
        // reference, so it is valid by the time the callback runs.
        laterHandle.kill();  // later in the same update
        // A hundred additions make the set of tweens grow while the update is walking through it.
        // They last 5 s each, so all must still be active at the end.
        for (int i = 0; i < 100; ++i)
            many.push_back(tweenFloat([] { return 0.0f; }, [](float) {}, 1, 5));
        tweenFloat([&] { return chained; }, [&](float v) { chained = v; }, 1, 0.1f).ease(Ease::Linear);
    });
    laterHandle = tweenFloat([&] { return later; }, [&](float v) { later = v; }, 1, 1)
                      .onComplete([&] { ++laterCompletions; });
    // The first tween ends at about frame 6, so these frames stop short of it. The 20 that follow
    // cover its callback and the 0.1 s tween chained to it.
    e.runFrames(5, kFrame);
    e.runFrames(20, kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(laterCompletions, 0);
    EXPECT_GT(later, 0.0f);
    EXPECT_EQ(later, laterAtKill) << "not moved once killed, not even in the update that killed it";
    EXPECT_FALSE(laterHandle.active());
    EXPECT_EQ(chained, 1.0f) << "a tween made in a callback runs";
    for (auto& h : many) EXPECT_TRUE(h.active());
}

TEST_F(Tweens, CallbackThatKillsItselfOrEverything) {
    Transform& t = e.createObject("T").transform();
    // Declared ahead of the tween so that the callback can refer to its own handle.
    TweenHandle self;
    int done = 0;
    self = tweenMoveX(t, 1, 0.1f).onComplete([&] {
        ++done;
        self.kill(true);  // already finished: must not run the callback again
        killTweens(t, true);
    });
    tweenMoveY(t, 1, 5).onComplete([&] { ++done; });
    run(0.2f);
    // One from the x tween's own end and one from the y tween, which the kill-all completes from
    // inside that callback. A third would mean that a finished tween had completed again.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(t.position(), Vec3(1, 1, 0));
    EXPECT_EQ(e.tweens().count(), 0u);
}

}  // namespace

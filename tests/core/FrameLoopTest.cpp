// The frame loop: the order of its phases, physics steps owed by scaled time, time scale, the step
// changed at run time, the bound on steps per frame, input sampled once per frame.
#include <gtest/gtest.h>

#include <cmath>

#include "Recorder.h"
#include "engine/tween/TweenManager.h"

using namespace engine;
using tt_test::FakeWorld;
using tt_test::HookLog;
using tt_test::kStepFrame;
using tt_test::Recorder;
using tt_test::spawn;

namespace {

// These tests drive an Engine by hand with frames of chosen length and compare the step count, the
// clock or a shared log with worked-out values. FakeWorld stands in for physics and counts its
// steps, while Recorder objects carry the hooks. Frame length times the time scale is added to
// what physics is owed; a step runs once a whole fixed step is owed, and the remainder carries
// over. The log is declared before the Engine, so it outlives the engine that holds references to
// it.
constexpr float kFrame = 1.0f / 60.0f;

Routine everyStep(HookLog& log) {
    for (;;) {
        co_await nextPhysicsStep();
        log.push_back("routine.afterStep");
    }
}

Routine everyFrame(HookLog& log) {
    for (;;) {
        co_await nextFrame();
        log.push_back("routine.nextFrame");
    }
}

TEST(FrameLoop, PhasesRunInOrder) {
    HookLog log;
    Engine e;
    FakeWorld& world = e.addSubsystem<FakeWorld>(log);
    world.onContacts = [&] { log.push_back("contacts"); };
    Recorder& a = spawn(e, log, "A");
    // Uses up the first-frame hook before the routines and the tween start, so that the measured
    // frame below holds just the repeating phases.
    e.runFrame(kStepFrame);
    a.startRoutine(everyStep(log));
    a.startRoutine(everyFrame(log));
    float value = 0;
    // Ten seconds is far longer than the measured frame, so the tween is still running there and
    // its setter logs.
    tweenFloat([&] { return value; },
               [&](float v) {
                   value = v;
                   log.push_back("tween");
               },
               1, 10);
    log.clear();
    // Two steps are owed. The physics group must repeat as a whole, with the routine resumed
    // between the steps, and the frame group follows once.
    e.runFrame(2 * kStepFrame);
    EXPECT_EQ(log, (HookLog{"A.OnPhysicsStep", "world.step", "contacts", "routine.afterStep",  //
                            "A.OnPhysicsStep", "world.step", "contacts", "routine.afterStep",  //
                            "A.OnFrame", "routine.nextFrame", "tween"}));
}

// Expected steps are frames / 60 * timeScale / fixedDeltaTime: Normal gives 60 / 60 * 1 / 0.02 =
// 50. A fixedDeltaTime of 0 means no steps at all, not a division.
struct StepCase {
    const char* name;
    float timeScale;
    float fixedDeltaTime;
    int frames;
    int expectedSteps;
};

class PhysicsSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(PhysicsSteps, OwedByScaledTime) {
    const StepCase& c = GetParam();
    HookLog log;
    Engine e;
    FakeWorld& world = e.addSubsystem<FakeWorld>(log);
    e.time().setTimeScale(c.timeScale);
    e.time().setFixedDeltaTime(c.fixedDeltaTime);
    // Largest number of steps in one frame. FineStep is the tightest case: 1/60 s owes 1.67 steps
    // of 0.01, which with the carried fraction stays below 3.
    int most = 0;
    for (int i = 0; i < c.frames; ++i) {
        int before = world.steps;
        e.runFrame(kFrame);
        most = std::max(most, world.steps - before);
    }
    EXPECT_EQ(world.steps, c.expectedSteps);
    EXPECT_EQ(e.time().physicsStepCount(), static_cast<uint64_t>(c.expectedSteps));
    EXPECT_LE(most, 2) << "steps are spread over the frames, not bunched";
    if (c.expectedSteps > 0) {
        EXPECT_FLOAT_EQ(world.lastDt, c.fixedDeltaTime);
    }
    // Game time must advance even where no step runs: NoStep still ends at one second.
    EXPECT_NEAR(e.time().time(), c.frames * kFrame * c.timeScale, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsSteps,
    ::testing::Values(StepCase{"Normal", 1, 0.02f, 60, 50},           //
                      StepCase{"NormalFiveSeconds", 1, 0.02f, 300, 250},
                      StepCase{"Stopped", 0, 0.02f, 60, 0},           //
                      StepCase{"SlowMotion", 0.2f, 0.02f, 300, 50},   // five real seconds, one game second
                      StepCase{"SlowMotionScaledStep", 0.2f, 0.004f, 300, 250},
                      StepCase{"FineStep", 1, 0.01f, 60, 100},        //
                      StepCase{"NoStep", 1, 0, 60, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameLoop, TimeScaleZeroStopsStepsSecondsAndTweensNotFrames) {
    HookLog log;
    Engine e;
    FakeWorld& world = e.addSubsystem<FakeWorld>(log);
    Recorder& a = spawn(e, log, "A");
    e.runFrame(kFrame);
    e.time().setTimeScale(0);
    int frames = 0;
    bool secondPassed = false;
    // The counter comes in as a parameter because a coroutine keeps its parameters in its own
    // frame, while captures would stay in the lambda object.
    auto countFrames = [](int& n) -> Routine {
        for (;;) {
            co_await nextFrame();
            ++n;
        }
    };
    a.startRoutine(countFrames(frames));
    auto waitSecond = [](bool& done) -> Routine {
        co_await seconds(0.5f);
        done = true;
    };
    a.startRoutine(waitSecond(secondPassed));
    float value = 0;
    tweenFloat([&] { return value; }, [&](float v) { value = v; }, 1, 0.5f);
    int stepsBefore = world.steps;
    double timeBefore = e.time().time();
    // Two real seconds, four times what the routine and the tween wait for, so either would have
    // finished had it run on unscaled time.
    e.runFrames(120, kFrame);
    EXPECT_EQ(world.steps, stepsBefore);
    EXPECT_EQ(e.time().time(), timeBefore);
    EXPECT_EQ(e.time().deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(e.time().unscaledDeltaTime(), kFrame);
    EXPECT_EQ(frames, 120) << "frames go on at time scale 0";
    EXPECT_FALSE(secondPassed);
    EXPECT_EQ(value, 0.0f);

    e.time().setTimeScale(1);
    // One frame more than the 30 that make half a second, so that float rounding cannot leave the
    // wait just short.
    e.runFrames(31, kFrame);
    EXPECT_TRUE(secondPassed);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST(FrameLoop, StepChangedAtRunTime) {
    HookLog log;
    Engine e;
    FakeWorld& world = e.addSubsystem<FakeWorld>(log);
    e.runFrames(30, kFrame);
    EXPECT_EQ(world.steps, 25);
    e.time().setFixedDeltaTime(0.01f);
    // Half a second at the old step gave 0.5 / 0.02 = 25 steps; the same time at 0.01 adds 50.
    e.runFrames(30, kFrame);
    EXPECT_EQ(world.steps, 75);
    EXPECT_FLOAT_EQ(world.lastDt, 0.01f);
}

TEST(FrameLoop, StepChangedByAHookAppliesToTheNextStep) {
    HookLog log;
    Engine e;
    FakeWorld& world = e.addSubsystem<FakeWorld>(log);
    std::vector<float> seen;
    spawn<Recorder>(e, log, "A", [&](Recorder& r) {
        // The change lands while the frame is still handing out steps, so the loop has to read the
        // step length anew for each step, not once per frame.
        r.onPhysicsStep = [&](Recorder& self) {
            seen.push_back(self.time().deltaTime());
            self.time().setFixedDeltaTime(0.01f);
        };
    });
    e.runFrame(kFrame);  // first frame: 1/60 s owed, one 0.02 step is not due yet
    e.runFrame(kFrame);  // 2/60 owed: one 0.02 step; then 0.0133 left, one 0.01 step more
    EXPECT_EQ(world.steps, 2);
    // Stops the test here on a wrong size, since the lines below index into the vector.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 0.02f) << "delta time inside a step is the step";
    EXPECT_FLOAT_EQ(seen[1], 0.01f);
}

TEST(FrameLoop, StepsPerFrameAreBoundedAndTheBacklogDropped) {
    HookLog log;
    Engine e;
    FakeWorld& world = e.addSubsystem<FakeWorld>(log);
    e.runFrame(0.25f);  // 12.5 steps owed
    EXPECT_EQ(world.steps, 8);
    // A frame of no length adds nothing owed, so any step here could come only from a kept
    // backlog.
    e.runFrame(0);
    EXPECT_EQ(world.steps, 8) << "the backlog beyond the bound is dropped";
    e.time().setMaxPhysicsStepsPerFrame(3);
    // 0.235 / 0.02 is 11.75 steps, cut to the new bound of 3: 8 + 3 = 11.
    e.runFrame(0.235f);
    EXPECT_EQ(world.steps, 11);
    // Lifts the step bound out of the way so that the limit on the frame's length decides: 0.333 /
    // 0.02 = 16.7, so 16 steps and 27 in total.
    e.time().setMaxPhysicsStepsPerFrame(100);
    e.runFrame(10.0f);  // a hitch counts as a third of a second: 16 steps and a bit
    EXPECT_EQ(world.steps, 27);
    EXPECT_FLOAT_EQ(e.time().unscaledDeltaTime(), 10.0f);
}

TEST(FrameLoop, TimeNeverRunsBackwards) {
    HookLog log;
    Engine e;
    FakeWorld& world = e.addSubsystem<FakeWorld>(log);
    // Owes 2.5 steps: two run and 0.01 s is left over.
    e.runFrame(0.05f);
    double before = e.time().time();
    int steps = world.steps;
    e.runFrame(-1.0f);
    // NaN compares false with everything, so a plain test for less than zero would not catch it.
    e.runFrame(std::nanf(""));
    EXPECT_EQ(e.time().time(), before);
    EXPECT_EQ(world.steps, steps);
    EXPECT_EQ(e.time().frameCount(), 3u);
    // The 0.01 s left over plus 0.02 makes 0.03, enough for one step but not for two.
    e.runFrame(0.02f);
    EXPECT_EQ(world.steps, steps + 1) << "the owed fraction is still there";
}

TEST(FrameLoop, InputIsSampledOncePerFrame) {
    HookLog log;
    Engine e;
    // The input takes ownership of the source; the returned reference is how the test goes on
    // moving the finger.
    auto& script = e.input().setSource(std::make_unique<ScriptedInput>(720));
    struct Seen {
        bool pressed;
        bool held;
        float x;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> steps, frames;
    spawn<Recorder>(e, log, "A", [&](Recorder& r) {
        r.onPhysicsStep = [&](Recorder& self) {
            steps.push_back({self.input().pressedThisFrame(), self.input().held(), self.input().pointerX()});
            // Runs in the first of the two steps, so the second step and the frame hook must still
            // read 100.
            script.moveTo(999);  // a change during the frame waits for the next sample
        };
        r.onFrame = [&](Recorder& self) {
            frames.push_back({self.input().pressedThisFrame(), self.input().held(), self.input().pointerX()});
        };
    });
    e.runFrame(kStepFrame);
    steps.clear();
    frames.clear();

    script.press(100);
    e.runFrame(2 * kStepFrame);  // two physics steps in this frame
    EXPECT_EQ(steps, (std::vector<Seen>{{true, true, 100}, {true, true, 100}}));
    EXPECT_EQ(frames, (std::vector<Seen>{{true, true, 100}}));

    e.runFrame(kStepFrame);
    EXPECT_EQ(frames.back(), (Seen{false, true, 999})) << "pressed this frame lasts exactly one frame";
    script.release();
    e.runFrame(kStepFrame);
    EXPECT_EQ(frames.back(), (Seen{false, false, 999}));
    EXPECT_EQ(e.input().screenWidth(), 720);

    // A press and release between two frames is still seen as a press.
    script.press(50);
    // The press has to be remembered until the sample, which then reports pressed without held, at
    // the place of the press.
    script.release();
    e.runFrame(kStepFrame);
    EXPECT_EQ(frames.back(), (Seen{true, false, 50}));
}

}  // namespace

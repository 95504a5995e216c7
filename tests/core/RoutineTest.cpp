// Timed routines: run at once to the first wait, seconds of scaled time, the next frame, the next
// physics step, stopping from inside, ending with the object, starting from inside a routine.
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using tt_test::FakeWorld;
using tt_test::HookLog;
using tt_test::kStepFrame;
using tt_test::Recorder;
using tt_test::spawn;

namespace {

// Starts coroutines on a Recorder host and finds out when each resumes, from the order of lines in
// a shared log or from recorded frame numbers. The logs fix the order inside a frame: the physics
// step hook, the world's step, its contacts, routines waiting for that step, the each-frame hook,
// then routines waiting for the next frame. Routines write through references and pointers into
// the tests' own data, so that data has to stay alive while they can still run.
constexpr float kFrame = 1.0f / 60.0f;

// Asks the current engine, so a routine can note its frame without being handed one; an engine has
// to exist.
uint64_t frameNow() { return Engine::current().time().frameCount(); }

/// The log without the host's own hooks.
HookLog routineLines(const HookLog& log) {
    HookLog out;
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the prefix.
    for (const auto& l : log)
        if (l.rfind("Host.", 0) != 0) out.push_back(l);
    return out;
}

/// Sets a flag when the routine's frame is destroyed (stopped, ended or freed).
struct EndGuard {
    // Written when the coroutine's locals are destroyed, so the flag has to outlive the routine.
    bool* ended;
    ~EndGuard() { *ended = true; }
};

class Routines : public ::testing::Test {
protected:
    // Runs the host's first frame and then empties the log, so the tests start after frame 1 with
    // the creation and first-frame hooks out of the way.
    void SetUp() override {
        host = &spawn(e, log, "Host");
        e.runFrame(kFrame);
        log.clear();
    }
    HookLog log;
    Engine e;
    Recorder* host = nullptr;
};

// A reference parameter remains a reference in the coroutine's stored frame; the log is not
// copied.
Routine startsAndWaits(HookLog& log) {
    log.push_back("r.start");
    co_await nextFrame();
    log.push_back("r.resumed");
}

TEST_F(Routines, StartRunsToTheFirstWait) {
    host->startRoutine(startsAndWaits(log));
    EXPECT_EQ(log, (HookLog{"r.start"}));
    EXPECT_EQ(e.routines().running(), 1u);
    e.runFrame(kFrame);
    // Game time goes from 1/60 to 2/60 and passes 0.02, which is why this frame has a physics
    // step.
    EXPECT_EQ(log, (HookLog{"r.start", "Host.OnPhysicsStep", "Host.OnFrame", "r.resumed"}));
    EXPECT_EQ(e.routines().running(), 0u);
}

TEST_F(Routines, RoutineWithoutAWaitEndsInsideStart) {
    // The log is passed as a parameter, not captured: captures live in the lambda object, not in
    // the coroutine's frame.
    auto once = [](HookLog& l) -> Routine {
        l.push_back("r.ran");
        // Without any wait, this is what makes the function a coroutine.
        co_return;
    };
    host->startRoutine(once(log));
    EXPECT_EQ(log, (HookLog{"r.ran"}));
    EXPECT_EQ(e.routines().running(), 0u);
}

Routine rewindLike(std::vector<uint64_t>& frames) {
    frames.push_back(frameNow());
    co_await seconds(1);
    frames.push_back(frameNow());
    co_await seconds(3);
    frames.push_back(frameNow());
}

struct SecondsCase {
    const char* name;
    float timeScale;
    std::vector<uint64_t> expectedFrames;  // the frame of the start, after 1 s, after 3 s more
};

class SecondsUnderTimeScale : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(SecondsUnderTimeScale, ResumeFrames) {
    const SecondsCase& c = GetParam();
    HookLog log;
    Engine e;
    Recorder& host = spawn(e, log, "Host");
    e.time().setTimeScale(c.timeScale);
    e.runFrame(kFrame);
    std::vector<uint64_t> frames;
    host.startRoutine(rewindLike(frames));
    // Enough for the slowest case that finishes, which ends at frame 1201.
    e.runFrames(1500, kFrame);
    EXPECT_EQ(frames, c.expectedFrames);
}

// Frames are 1/60 s and the start is at frame 1. At normal speed 1 s is 60 frames, giving 61, and
// 3 s more is 180, giving 241. At a scale of 0.2 each wait takes five times as many frames: 300,
// then 900. At 0 game time stands still and the first wait does not end.
INSTANTIATE_TEST_SUITE_P(Cases, SecondsUnderTimeScale,
                         ::testing::Values(SecondsCase{"Normal", 1, {1, 61, 241}},
                                           SecondsCase{"SlowMotion", 0.2f, {1, 301, 1201}},
                                           SecondsCase{"Stopped", 0, {1}}),
                         [](const auto& info) { return std::string(info.param.name); });

Routine everyTenth(std::vector<uint64_t>& frames) {
    for (;;) {
        frames.push_back(frameNow());
        co_await seconds(0.1f);
    }
}

TEST_F(Routines, ShortWaitsAddUpWithoutDrift) {
    std::vector<uint64_t> frames;
    host->startRoutine(everyTenth(frames));
    e.runFrames(600, kFrame);  // ten seconds
    ASSERT_EQ(frames.size(), 101u);
    // A wait of 0.1 s is six frames: 1, 7, 13 and so on to 601, which makes 101 entries. Neither
    // 0.1 nor 1/60 is exact in binary, so a wait that came out slightly over six frames would
    // resume a frame late and shift the passes after it.
    for (size_t k = 0; k < frames.size(); ++k) EXPECT_EQ(frames[k], 1 + 6 * k) << "pass " << k;
}

TEST_F(Routines, TimeScaleChangedWhileWaiting) {
    std::vector<uint64_t> frames;
    host->startRoutine(rewindLike(frames));  // started at frame 1, game time 1/60
    e.runFrames(30, kFrame);                 // half a second
    e.time().setTimeScale(0.5f);             // the other half takes a real second
    e.runFrames(60, kFrame);
    ASSERT_EQ(frames.size(), 2u);
    // 1 + 30 + 60: the wait is measured in game time, so a new scale affects only the part still
    // to come. The following wait of 3 s is not over yet.
    EXPECT_EQ(frames[1], 91u);
}

TEST_F(Routines, NextFrameFromAnEachFrameHookWaitsForTheNextFrame) {
    bool started = false;
    host->onFrame = [this, &started](Recorder& h) {
        if (started) return;
        started = true;
        h.startRoutine(startsAndWaits(log));
    };
    e.runFrame(kStepFrame);
    // Routines waiting for a frame are resumed after the each-frame hooks, so one started in such
    // a hook has to be passed over in the same frame.
    EXPECT_EQ(log, (HookLog{"Host.OnPhysicsStep", "Host.OnFrame", "r.start"}));
    e.runFrame(kStepFrame);
    EXPECT_EQ(log, (HookLog{"Host.OnPhysicsStep", "Host.OnFrame", "r.start", "Host.OnPhysicsStep", "Host.OnFrame",
                            "r.resumed"}));
}

Routine waitStep(HookLog& log, const char* label) {
    co_await nextPhysicsStep();
    log.push_back(std::string(label) + ".resumed");
}

TEST_F(Routines, NextPhysicsStepResumesAfterTheStepsContacts) {
    FakeWorld& world = e.addSubsystem<FakeWorld>(log);
    bool startFromContact = false;
    world.onContacts = [&] {
        log.push_back("contacts");
        if (startFromContact) {
            // Cleared before the start, so the contacts of the second step do not start another
            // routine.
            startFromContact = false;
            host->startRoutine(waitStep(log, "fromContact"));
        }
    };
    bool stepStarted = false;
    host->onPhysicsStep = [&](Recorder& h) {
        if (stepStarted) return;
        stepStarted = true;
        h.startRoutine(waitStep(log, "fromStep"));
    };
    e.runFrame(kStepFrame);
    // The routine began its wait before the world moved, so this same step counts for it.
    EXPECT_EQ(log, (HookLog{"Host.OnPhysicsStep", "world.step", "contacts", "fromStep.resumed", "Host.OnFrame"}));

    log.clear();
    host->startRoutine(waitStep(log, "fromOutside"));  // between frames: the next frame's step
    startFromContact = true;
    // Two steps fit into this frame. The first resumes fromOutside; fromContact begins during that
    // step's contacts and so resumes after the second.
    e.runFrame(2 * kStepFrame);
    EXPECT_EQ(log, (HookLog{"Host.OnPhysicsStep", "world.step", "contacts", "fromOutside.resumed",
                            "Host.OnPhysicsStep", "world.step", "contacts", "fromContact.resumed",
                            "Host.OnFrame"}))
        << "a wait begun in a contact hook needs another step of the world";
}

TEST_F(Routines, NextPhysicsStepWaitsThroughFramesWithoutSteps) {
    e.addSubsystem<FakeWorld>(log);
    host->startRoutine(waitStep(log, "r"));
    // With no game time passing, these frames have no physics steps, and the routine must stay
    // waiting without being dropped.
    e.time().setTimeScale(0);
    e.runFrames(5, kFrame);
    EXPECT_EQ(e.routines().running(), 1u);
    e.time().setTimeScale(1);
    e.runFrame(kStepFrame);
    EXPECT_EQ(e.routines().running(), 0u);
}

Routine stopsItsSiblings(Recorder& self, HookLog& log) {
    co_await nextFrame();
    log.push_back("stopper.stops");
    // This covers the calling routine too, but a running coroutine can't be cut off in the middle:
    // it goes on to its next wait and ends there.
    self.stopAllRoutines();
    log.push_back("stopper.runsOnToItsWait");
    self.startRoutine(startsAndWaits(log));  // a routine started after the stop lives
    co_await nextFrame();
    log.push_back("stopper.never");
}

Routine ticks(HookLog& log, const char* label, bool* ended) {
    // The loop has no way out, so the guard fires only when the routine is ended from outside.
    EndGuard guard{ended};
    for (;;) {
        co_await nextFrame();
        log.push_back(std::string(label) + ".tick");
    }
}

TEST_F(Routines, StopAllFromInsideARoutineOfTheSameBehaviour) {
    bool earlierEnded = false, laterEnded = false;
    host->startRoutine(ticks(log, "earlier", &earlierEnded));
    host->startRoutine(stopsItsSiblings(*host, log));
    host->startRoutine(ticks(log, "later", &laterEnded));
    log.clear();
    e.runFrame(kFrame);
    e.runFrame(kFrame);
    // Routines resume in the order they were started: earlier ticks before the stop, later does
    // not get its turn. The line r.resumed comes from the second frame.
    EXPECT_EQ(routineLines(log), (HookLog{"earlier.tick", "stopper.stops", "stopper.runsOnToItsWait", "r.start",
                                     "r.resumed"}));
    EXPECT_TRUE(earlierEnded);
    EXPECT_TRUE(laterEnded) << "a routine later in the same pass must not resume once stopped";
    EXPECT_EQ(e.routines().running(), 0u);
}

TEST_F(Routines, StopOneByIdEndsItsFrame) {
    bool ended = false;
    RoutineId id = host->startRoutine(ticks(log, "t", &ended));
    e.runFrame(kFrame);
    host->stopRoutine(id);
    // Checked before another frame runs: stopping a waiting routine destroys its locals at once.
    EXPECT_TRUE(ended);
    e.runFrame(kFrame);
    EXPECT_EQ(std::count(log.begin(), log.end(), "t.tick"), 1);
}

TEST_F(Routines, RoutinesEndWithTheirObject) {
    bool ended = false;
    Recorder& other = spawn(e, log, "Other");
    other.startRoutine(ticks(log, "t", &ended));
    // Destroyed in an each-frame hook: the routine must not resume later in that same frame.
    Ref<GameObject> otherRef(&other.gameObject());
    host->onFrame = [&](Recorder&) {
        // Reads empty once the object is gone, so the hook would not destroy it a second time.
        if (GameObject* o = otherRef.get()) e.destroy(*o);
    };
    log.clear();
    e.runFrame(kFrame);
    EXPECT_EQ(std::count(log.begin(), log.end(), "t.tick"), 0);
    EXPECT_TRUE(ended);
    EXPECT_EQ(e.routines().running(), 0u);
}

Routine destroysItsOwnObject(Recorder& self, HookLog& log) {
    co_await nextFrame();
    // The object is not torn down inside this call, so the next line can still run; the disable
    // and destroy hooks follow later in the same frame.
    self.engine().destroy(self.gameObject());
    log.push_back("r.afterDestroy");
    co_await nextFrame();
    log.push_back("r.never");
}

TEST_F(Routines, RoutineDestroyingItsOwnObjectRunsOnToItsWaitOnly) {
    host->startRoutine(destroysItsOwnObject(*host, log));
    log.clear();
    e.runFrames(3, kStepFrame);
    // One set of frame hooks for three frames: the host is gone before the second frame begins.
    EXPECT_EQ(log, (HookLog{"Host.OnPhysicsStep", "Host.OnFrame", "r.afterDestroy", "Host.OnDisable",
                            "Host.OnDestroy"}));
    EXPECT_EQ(e.routines().running(), 0u);
}

Routine inner(HookLog& log, int n) {
    log.push_back("inner" + std::to_string(n) + ".start");
    co_await nextFrame();
    log.push_back("inner" + std::to_string(n) + ".resumed");
}

Routine outer(Recorder& self, HookLog& log) {
    co_await nextFrame();
    log.push_back("outer.before");
    // Enough new routines to make the scheduler's list grow while this one runs.
    for (int i = 0; i < 64; ++i) self.startRoutine(inner(log, i));
    log.push_back("outer.after");
    co_await nextFrame();
    log.push_back("outer.resumed");
}

TEST_F(Routines, StartedInsideARoutineRunAtOnceAndResumeNextFrame) {
    host->startRoutine(outer(*host, log));
    log.clear();
    e.runFrame(kFrame);
    HookLog lines = routineLines(log);
    // One line before the starts, 64 from the inner routines and one after. None of them may be
    // resumed in the pass that is still running.
    ASSERT_EQ(lines.size(), 1u + 64 + 1);
    EXPECT_EQ(lines[0], "outer.before");
    EXPECT_EQ(lines[1], "inner0.start");
    EXPECT_EQ(lines[64], "inner63.start");
    EXPECT_EQ(lines.back(), "outer.after");
    log.clear();
    e.runFrame(kFrame);
    lines = routineLines(log);
    ASSERT_EQ(lines.size(), 1u + 64);
    // The outer routine was started first, so it resumes ahead of the inner ones, which keep their
    // own order.
    EXPECT_EQ(lines[0], "outer.resumed");
    EXPECT_EQ(lines[1], "inner0.resumed");
    EXPECT_EQ(lines[64], "inner63.resumed");
    EXPECT_EQ(e.routines().running(), 0u);
}

Routine stopsTheNext(RoutineScheduler& s, RoutineId* next, int* resumed) {
    for (;;) {
        co_await nextFrame();
        ++*resumed;
        // Read through the pointer at each pass, because the id of the following routine is not
        // known yet when this one starts.
        if (next->value) s.stop(*next);
    }
}

TEST_F(Routines, StoppingOthersWhileTheyAreResumedLeavesTheRestIntact) {
    // Each routine stops the one after it: in every pass only every other one may run.
    constexpr int kCount = 40;
    // Sized in advance so the addresses handed to the routines stay valid. The extra last entry is
    // never filled, so the last routine has nobody to stop.
    std::vector<RoutineId> ids(kCount + 1);
    int resumed = 0;
    for (int i = 0; i < kCount; ++i) ids[i] = host->startRoutine(stopsTheNext(e.routines(), &ids[i + 1], &resumed));
    e.runFrame(kFrame);
    // Routine 0 stops 1, so 2 is the next to run and stops 3, and so on: 20 of the 40 resume.
    EXPECT_EQ(resumed, kCount / 2);
    EXPECT_EQ(e.routines().running(), static_cast<size_t>(kCount / 2));
    e.runFrame(kFrame);
    // The 20 left resume once more and stop ids that have already ended, which must not touch any
    // other routine.
    EXPECT_EQ(resumed, kCount / 2 + kCount / 2);
}

}  // namespace

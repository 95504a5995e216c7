// The order of a behaviour's hooks: a plain life, objects made, switched off and destroyed from
// inside hooks, first-frame order across classes, inactive objects and routines on switch-off.
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using tt_test::HookLog;
using tt_test::kStepFrame;
using tt_test::Recorder;
using tt_test::spawn;

namespace {

// These tests let Recorder objects append their hooks to one shared log and compare it with the
// full expected list, so a missing, extra or misplaced call shows. Objects come from spawn, which
// has logged OnCreate and OnEnable by the time it returns, or from buildObject and finishBuild,
// where the hooks wait for finishBuild. A setup function given to spawn runs before OnCreate, so a
// test can act even from there. A frame then runs waiting first frames, physics steps and frame
// hooks in that order. Switching off acts inside the call, while destruction is completed at the
// end of the frame.
TEST(Lifecycle, HooksOfOneLifeInOrder) {
    HookLog log;
    Engine e;
    Recorder& a = spawn(e, log, "A");
    EXPECT_EQ(log, (HookLog{"A.OnCreate", "A.OnEnable"}));
    e.runFrame(kStepFrame);
    e.runFrame(kStepFrame);
    a.setEnabled(false);
    a.setEnabled(true);
    e.destroy(a.gameObject());
    EXPECT_EQ(log.back(), "A.OnEnable") << "on disable and on destroy wait for the end of the frame";
    e.runFrame(kStepFrame);
    EXPECT_EQ(log, (HookLog{"A.OnCreate", "A.OnEnable", "A.OnFirstFrame", "A.OnPhysicsStep", "A.OnFrame",
                            "A.OnPhysicsStep", "A.OnFrame", "A.OnDisable", "A.OnEnable", "A.OnDisable",
                            "A.OnDestroy"}));
}

TEST(Lifecycle, ComponentsInOrderParentsBeforeChildren) {
    HookLog log;
    Engine e;
    GameObject& root = e.buildObject("Root");
    root.addComponent<Recorder>(log, "R1");
    root.addComponent<Recorder>(log, "R2");
    // Parented before finishBuild, so finishing the root creates the child too.
    GameObject& child = e.buildObject("Child", &root.transform());
    child.addComponent<Recorder>(log, "C");
    e.finishBuild(root);
    // Creation is not done in two sweeps: R1 is already enabled before R2 is created. A
    // component's OnEnable therefore cannot count on later components having had their OnCreate.
    EXPECT_EQ(log, (HookLog{"R1.OnCreate", "R1.OnEnable", "R2.OnCreate", "R2.OnEnable", "C.OnCreate",
                            "C.OnEnable"}));
}

// Another object made from inside one of A's hooks (once): its on create and on enable run inside
// the call; its first frame comes in the same first-frame pass when made there, otherwise at the
// start of the next frame, and never after a physics step or frame hook of its own.
struct MadeInHookCase {
    // Name of the hook of A that makes Y. The test body matches it as a string, and it also names
    // the test case.
    const char* hook;
    HookLog expected;  // spawn of A, then two frames of one physics step each
};

class MadeInHook : public ::testing::TestWithParam<MadeInHookCase> {};

TEST_P(MadeInHook, NewObjectJoinsAtTheRightPoint) {
    HookLog log;
    Engine e;
    std::string hook = GetParam().hook;
    // A's physics and frame hooks run in both frames; without this flag the second frame would
    // make another Y.
    bool made = false;
    auto make = [&](Recorder&) {
        if (made) return;
        made = true;
        spawn(e, log, "Y");
    };
    spawn<Recorder>(e, log, "A", [&](Recorder& a) {
        if (hook == "OnCreate") a.onCreate = make;
        if (hook == "OnFirstFrame") a.onFirstFrame = make;
        if (hook == "OnPhysicsStep") a.onPhysicsStep = make;
        if (hook == "OnFrame") a.onFrame = make;
    });
    e.runFrame(kStepFrame);
    e.runFrame(kStepFrame);
    EXPECT_EQ(log, GetParam().expected);
}

// In the OnCreate row Y is complete before A is enabled, so Y goes ahead of A in each later phase.
// In the OnPhysicsStep row Y is enabled in the middle of the first frame, yet gets no OnFrame
// there, because its OnFirstFrame has not run; that opens the second frame.
INSTANTIATE_TEST_SUITE_P(
    Hooks, MadeInHook,
    ::testing::Values(
        MadeInHookCase{"OnCreate",
                       {"A.OnCreate", "Y.OnCreate", "Y.OnEnable", "A.OnEnable",                       //
                        "Y.OnFirstFrame", "A.OnFirstFrame", "Y.OnPhysicsStep", "A.OnPhysicsStep",     //
                        "Y.OnFrame", "A.OnFrame",                                                     //
                        "Y.OnPhysicsStep", "A.OnPhysicsStep", "Y.OnFrame", "A.OnFrame"}},
        MadeInHookCase{"OnFirstFrame",
                       {"A.OnCreate", "A.OnEnable",                                                   //
                        "A.OnFirstFrame", "Y.OnCreate", "Y.OnEnable", "Y.OnFirstFrame",               //
                        "A.OnPhysicsStep", "Y.OnPhysicsStep", "A.OnFrame", "Y.OnFrame",               //
                        "A.OnPhysicsStep", "Y.OnPhysicsStep", "A.OnFrame", "Y.OnFrame"}},
        MadeInHookCase{"OnPhysicsStep",
                       {"A.OnCreate", "A.OnEnable",                                                   //
                        "A.OnFirstFrame", "A.OnPhysicsStep", "Y.OnCreate", "Y.OnEnable", "A.OnFrame",  //
                        "Y.OnFirstFrame", "A.OnPhysicsStep", "Y.OnPhysicsStep", "A.OnFrame",          //
                        "Y.OnFrame"}},
        MadeInHookCase{"OnFrame",
                       {"A.OnCreate", "A.OnEnable",                                                   //
                        "A.OnFirstFrame", "A.OnPhysicsStep", "A.OnFrame", "Y.OnCreate", "Y.OnEnable",  //
                        "Y.OnFirstFrame", "A.OnPhysicsStep", "Y.OnPhysicsStep", "A.OnFrame",          //
                        "Y.OnFrame"}}),
    [](const auto& info) { return std::string(info.param.hook); });

// A switches B off, or destroys B's object, from inside one of its hooks. B gets on disable at once
// when switched off, or at the end of the frame when destroyed, and no other hook after that point.
struct ActOnOtherCase {
    // Name of the hook of A that does the switching off or destroying, matched as a string in the
    // test body.
    const char* hook;
    bool destroy;       // destroy B's object instead of switching B off
    bool bFirst;        // B is made before A
    HookLog expected;   // made, then one frame of one physics step
};

class ActOnOther : public ::testing::TestWithParam<ActOnOtherCase> {};

TEST_P(ActOnOther, OtherStopsAtOnce) {
    const ActOnOtherCase& c = GetParam();
    HookLog log;
    Engine e;
    std::string hook = c.hook;
    // Filled in after B is spawned. When A is made first, the callback does not run before the
    // first frame, by which time this is set.
    Ref<Recorder> bRef;
    auto act = [&](Recorder&) {
        Recorder* target = bRef.get();
        // In the rows that act from the physics or frame hook, A acts again in the second frame. A
        // destroyed B is gone by then, so the call does nothing; a B that is merely off is
        // switched off again, which must log nothing.
        if (!target) return;
        if (c.destroy)
            e.destroy(target->gameObject());
        else
            target->setEnabled(false);
    };
    auto armA = [&](Recorder& a) {
        if (hook == "OnCreate") a.onCreate = act;
        if (hook == "OnFirstFrame") a.onFirstFrame = act;
        if (hook == "OnPhysicsStep") a.onPhysicsStep = act;
        if (hook == "OnFrame") a.onFrame = act;
    };
    // Spawn order matters twice: B must exist already if A acts from its OnCreate, and it decides
    // who goes first within a phase.
    if (c.bFirst) {
        bRef = &spawn(e, log, "B");
        spawn<Recorder>(e, log, "A", armA);
    } else {
        spawn<Recorder>(e, log, "A", armA);
        bRef = &spawn(e, log, "B");
    }
    e.runFrame(kStepFrame);
    e.runFrame(kStepFrame);
    // Only the first frame matters: afterwards A alone goes on.
    HookLog firstPart(log.begin(), log.end() - 2);
    EXPECT_EQ(firstPart, c.expected);
    // The second frame must add exactly these two entries; a hook still reaching B would show up
    // here or push the first part out of place.
    EXPECT_EQ(HookLog(log.end() - 2, log.end()), (HookLog{"A.OnPhysicsStep", "A.OnFrame"}));
}

// The destroy rows show two separate moments. In the OnFirstFrame row B gets no OnFirstFrame, step
// or frame hook after A's call, though its OnDisable and OnDestroy come after A.OnFrame. In the
// OnFrame rows B has already had its physics step, since A acts later than that.
INSTANTIATE_TEST_SUITE_P(
    Hooks, ActOnOther,
    ::testing::Values(
        ActOnOtherCase{"OnCreate", false, true,
                       {"B.OnCreate", "B.OnEnable", "A.OnCreate", "B.OnDisable", "A.OnEnable",  //
                        "A.OnFirstFrame", "A.OnPhysicsStep", "A.OnFrame"}},
        ActOnOtherCase{"OnFirstFrame", false, false,
                       {"A.OnCreate", "A.OnEnable", "B.OnCreate", "B.OnEnable",  //
                        "A.OnFirstFrame", "B.OnDisable", "A.OnPhysicsStep", "A.OnFrame"}},
        ActOnOtherCase{"OnPhysicsStep", false, false,
                       {"A.OnCreate", "A.OnEnable", "B.OnCreate", "B.OnEnable",  //
                        "A.OnFirstFrame", "B.OnFirstFrame", "A.OnPhysicsStep", "B.OnDisable", "A.OnFrame"}},
        ActOnOtherCase{"OnFrame", false, false,
                       {"A.OnCreate", "A.OnEnable", "B.OnCreate", "B.OnEnable",  //
                        "A.OnFirstFrame", "B.OnFirstFrame", "A.OnPhysicsStep", "B.OnPhysicsStep",
                        "A.OnFrame", "B.OnDisable"}},
        ActOnOtherCase{"OnCreate", true, true,
                       {"B.OnCreate", "B.OnEnable", "A.OnCreate", "A.OnEnable",  //
                        "A.OnFirstFrame", "A.OnPhysicsStep", "A.OnFrame", "B.OnDisable", "B.OnDestroy"}},
        ActOnOtherCase{"OnFirstFrame", true, false,
                       {"A.OnCreate", "A.OnEnable", "B.OnCreate", "B.OnEnable",  //
                        "A.OnFirstFrame", "A.OnPhysicsStep", "A.OnFrame", "B.OnDisable", "B.OnDestroy"}},
        ActOnOtherCase{"OnPhysicsStep", true, false,
                       {"A.OnCreate", "A.OnEnable", "B.OnCreate", "B.OnEnable",  //
                        "A.OnFirstFrame", "B.OnFirstFrame", "A.OnPhysicsStep", "A.OnFrame", "B.OnDisable",
                        "B.OnDestroy"}},
        ActOnOtherCase{"OnFrame", true, false,
                       {"A.OnCreate", "A.OnEnable", "B.OnCreate", "B.OnEnable",  //
                        "A.OnFirstFrame", "B.OnFirstFrame", "A.OnPhysicsStep", "B.OnPhysicsStep",
                        "A.OnFrame", "B.OnDisable", "B.OnDestroy"}}),
    [](const auto& info) {
        // Each hook name occurs in two rows, so the action goes in front to keep the test names
        // unique, as in DestroyInOnFrame.
        return std::string(info.param.destroy ? "Destroy" : "Disable") + "In" + info.param.hook;
    });

TEST(Lifecycle, SelfDestroyInOnCreateStopsTheObjectsOtherHooks) {
    // A duplicate manager destroys its own object in on create: nothing else on it may run.
    HookLog log;
    Engine e;
    GameObject& obj = e.buildObject("Dup");
    Recorder& a = obj.addComponent<Recorder>(log, "A");
    obj.addComponent<Recorder>(log, "B");
    GameObject& child = e.buildObject("Child", &obj.transform());
    child.addComponent<Recorder>(log, "C");
    // Set between addComponent and finishBuild, while no hook has run yet.
    a.onCreate = [&](Recorder& self) { self.engine().destroy(self.gameObject()); };
    e.finishBuild(obj);
    // The frame is needed because the destruction is completed at its end.
    e.runFrame(kStepFrame);
    // A was created but not enabled, so it gets OnDestroy without OnDisable. B and C were not
    // created and get neither.
    EXPECT_EQ(log, (HookLog{"A.OnCreate", "A.OnDestroy"}));
    // The child object goes together with its parent.
    EXPECT_EQ(e.objectCount(), 0u);
}

TEST(Lifecycle, SwitchOffInOwnOnCreateLeavesTheRestUncreated) {
    HookLog log;
    Engine e;
    GameObject& obj = e.buildObject("Obj");
    Recorder& a = obj.addComponent<Recorder>(log, "A");
    obj.addComponent<Recorder>(log, "B");
    a.onCreate = [](Recorder& self) { self.gameObject().setActive(false); };
    e.finishBuild(obj);
    // Switching off inside OnCreate holds back A's own OnEnable as well as the creation of B.
    EXPECT_EQ(log, (HookLog{"A.OnCreate"}));
    a.onCreate = nullptr;
    obj.setActive(true);
    // Creation picks up where it stopped: A is not created twice and needs just OnEnable, while B
    // still gets both hooks.
    EXPECT_EQ(log, (HookLog{"A.OnCreate", "A.OnEnable", "B.OnCreate", "B.OnEnable"}));
}

TEST(Lifecycle, SwitchedBackOnFromItsOwnOnDisable) {
    HookLog log;
    Engine e;
    Recorder& p = spawn(e, log, "P");
    spawn(e, log, "C", {}, &p.transform());
    bool once = false;
    // Runs in the middle of the setActive(false) call below and switches the object back on before
    // that call has reached the child.
    p.onDisable = [&](Recorder& self) {
        if (once) return;
        once = true;
        self.gameObject().setActive(true);
    };
    log.clear();
    // On return from P's hook the outer call has to notice that the object is on again. If it
    // carried on down the hierarchy, C would get an OnDisable under an active parent.
    p.gameObject().setActive(false);
    EXPECT_TRUE(p.gameObject().activeSelf());
    EXPECT_TRUE(p.gameObject().activeInHierarchy());
    EXPECT_TRUE(p.isLive());
    EXPECT_EQ(log, (HookLog{"P.OnDisable", "P.OnEnable"})) << "the child never went off";
}

TEST(Lifecycle, FirstFrameOrderAcrossClasses) {
    HookLog log;
    Engine e;
    // Spawned first on purpose: the class order must win over the order of making.
    spawn<tt_test::LateRecorder>(e, log, "Late");
    spawn(e, log, "Plain1");
    spawn<tt_test::EarlyRecorder>(e, log, "Early");
    spawn(e, log, "Plain2");
    // Drops OnCreate and OnEnable, which ran inside each spawn and so follow the order of making.
    log.clear();
    e.runFrame(kStepFrame);
    // Plain1 and Plain2 share one class and keep the order they were made in. The physics and
    // frame phases follow the same order as the first frames.
    EXPECT_EQ(log, (HookLog{"Early.OnFirstFrame", "Plain1.OnFirstFrame", "Plain2.OnFirstFrame",
                            "Late.OnFirstFrame",  //
                            "Early.OnPhysicsStep", "Plain1.OnPhysicsStep", "Plain2.OnPhysicsStep",
                            "Late.OnPhysicsStep",  //
                            "Early.OnFrame", "Plain1.OnFrame", "Plain2.OnFrame", "Late.OnFrame"}));
}

TEST(Lifecycle, FirstFrameOrderHoldsForBehavioursMadeInAFirstFrame) {
    // A spawner's first frame makes an early object while a late one still waits for its first frame.
    HookLog log;
    Engine e;
    bool made = false;
    spawn<Recorder>(e, log, "Spawner", [&](Recorder& r) {
        r.onFirstFrame = [&](Recorder&) {
            if (made) return;
            made = true;
            spawn<tt_test::EarlyRecorder>(e, log, "Early");
            spawn(e, log, "Plain");
        };
    });
    spawn(e, log, "Waiting");
    spawn<tt_test::LateRecorder>(e, log, "Late");
    log.clear();
    e.runFrame(kStepFrame);
    // The full log also holds OnCreate and OnEnable of the objects made during the pass, so the
    // first frames are picked out.
    HookLog firstFrames;
    for (const auto& l : log)
        if (l.find("OnFirstFrame") != std::string::npos) firstFrames.push_back(l);
    // Early goes ahead of Waiting although Waiting was there before it, because its class comes
    // first. Plain ranks with Waiting and so goes behind it, but still ahead of Late. The next
    // behaviour therefore has to be chosen among those waiting now, not from a list fixed when the
    // pass began.
    EXPECT_EQ(firstFrames, (HookLog{"Spawner.OnFirstFrame", "Early.OnFirstFrame", "Waiting.OnFirstFrame",
                                    "Plain.OnFirstFrame", "Late.OnFirstFrame"}));
    EXPECT_EQ(log.back(), "Late.OnFrame");
}

TEST(Lifecycle, SwitchedOffBeforeFirstFrameGetsItWhenBackOn) {
    HookLog log;
    Engine e;
    Recorder& a = spawn(e, log, "A");
    // OnCreate and OnEnable have already run inside spawn; what is still due is the first frame.
    a.setEnabled(false);
    e.runFrames(3, kStepFrame);
    EXPECT_EQ(log, (HookLog{"A.OnCreate", "A.OnEnable", "A.OnDisable"}));
    // Frames that pass while the behaviour is off do not count as its start, so the first frame
    // stays owed.
    EXPECT_FALSE(a.hasStarted());
    a.setEnabled(true);
    e.runFrame(kStepFrame);
    // OnEnable comes inside setEnabled, while the owed OnFirstFrame waits for the next frame and
    // runs ahead of its physics step.
    EXPECT_EQ(log, (HookLog{"A.OnCreate", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.OnFirstFrame",
                            "A.OnPhysicsStep", "A.OnFrame"}));
}

TEST(Lifecycle, OffAndOnAgainBeforeTheFrameGivesOneFirstFrame) {
    HookLog log;
    Engine e;
    Recorder& a = spawn(e, log, "A");
    // Each round could put the behaviour on the waiting list once more; the log must still show a
    // single OnFirstFrame.
    for (int i = 0; i < 3; ++i) {
        a.setEnabled(false);
        a.setEnabled(true);
    }
    log.clear();
    // The second frame would reveal a leftover entry as another OnFirstFrame.
    e.runFrames(2, kStepFrame);
    EXPECT_EQ(log, (HookLog{"A.OnFirstFrame", "A.OnPhysicsStep", "A.OnFrame", "A.OnPhysicsStep", "A.OnFrame"}));
}

TEST(Lifecycle, SwitchedOffByAnEarlierFirstFrameWaitsUntilBackOn) {
    HookLog log;
    Engine e;
    // A's callback needs B before B exists, so it captures this pointer by reference; it is filled
    // in before the first frame, when the callback runs.
    Recorder* b = nullptr;
    spawn<Recorder>(e, log, "A", [&](Recorder& a) { a.onFirstFrame = [&](Recorder&) { b->setEnabled(false); }; });
    b = &spawn(e, log, "B");
    log.clear();
    e.runFrame(kStepFrame);
    // B was due in the same pass but is off when its turn comes, so being on at the start of the
    // pass is not enough.
    EXPECT_EQ(log, (HookLog{"A.OnFirstFrame", "B.OnDisable", "A.OnPhysicsStep", "A.OnFrame"}));
    log.clear();
    b->setEnabled(true);
    e.runFrame(kStepFrame);
    // B still gets the first frame it missed. A has had its own and goes straight to the physics
    // step.
    EXPECT_EQ(log, (HookLog{"B.OnEnable", "B.OnFirstFrame", "A.OnPhysicsStep", "B.OnPhysicsStep", "A.OnFrame",
                            "B.OnFrame"}));
}

TEST(Lifecycle, ObjectBuiltInactiveIsCreatedOnlyWhenSwitchedOn) {
    HookLog log;
    Engine e;
    GameObject& obj = e.buildObject("Parent");
    obj.addComponent<Recorder>(log, "P");
    GameObject& child = e.buildObject("Child", &obj.transform());
    child.addComponent<Recorder>(log, "C");
    // Switched off before finishBuild, so finishing the object creates nothing, neither on it nor
    // on its child.
    obj.setActive(false);
    e.finishBuild(obj);
    e.runFrames(2, kStepFrame);
    EXPECT_TRUE(log.empty());
    // The child was not switched off itself; it is inactive through its parent.
    EXPECT_FALSE(child.activeInHierarchy());

    // The creation put off by finishBuild now runs inside this call, parent first.
    obj.setActive(true);
    EXPECT_EQ(log, (HookLog{"P.OnCreate", "P.OnEnable", "C.OnCreate", "C.OnEnable"}));
    obj.setActive(false);
    obj.setActive(true);
    e.runFrame(kStepFrame);
    // Going off and on before any first frame repeats OnDisable and OnEnable but not OnCreate, and
    // leaves one OnFirstFrame for each behaviour.
    EXPECT_EQ(log, (HookLog{"P.OnCreate", "P.OnEnable", "C.OnCreate", "C.OnEnable", "P.OnDisable", "C.OnDisable",
                            "P.OnEnable", "C.OnEnable", "P.OnFirstFrame", "C.OnFirstFrame", "P.OnPhysicsStep",
                            "C.OnPhysicsStep", "P.OnFrame", "C.OnFrame"}));
}

TEST(Lifecycle, ChildSwitchedOffStaysOffUnderAnActiveParent) {
    HookLog log;
    Engine e;
    Recorder& p = spawn(e, log, "P");
    Recorder& c = spawn(e, log, "C", {}, &p.transform());
    // Turns off the child's own switch, which the parent's switching below must leave as it is.
    c.gameObject().setActive(false);
    p.gameObject().setActive(false);
    p.gameObject().setActive(true);
    EXPECT_FALSE(c.gameObject().activeInHierarchy());
    // C is already off when P goes off, so it gets no second OnDisable, and it gets no OnEnable
    // when P comes back.
    EXPECT_EQ(log, (HookLog{"P.OnCreate", "P.OnEnable", "C.OnCreate", "C.OnEnable", "C.OnDisable", "P.OnDisable",
                            "P.OnEnable"}));
}

// Counts frames for as long as the routine lives. The wait comes before the increment, so starting
// it adds nothing, and two frames after the start n is 2.
Routine countFrames(int& n) {
    for (;;) {
        co_await nextFrame();
        ++n;
    }
}

TEST(Lifecycle, SwitchingTheObjectOffStopsRoutinesSwitchingTheBehaviourOffDoesNot) {
    HookLog log;
    Engine e;
    Recorder& a = spawn(e, log, "A");
    int ticks = 0;
    a.startRoutine(countFrames(ticks));
    e.runFrames(2);
    EXPECT_EQ(ticks, 2);

    a.setEnabled(false);
    e.runFrames(2);
    EXPECT_EQ(ticks, 4) << "a switched-off behaviour keeps its routines";
    EXPECT_EQ(e.routines().running(), 1u);

    // Puts the behaviour back on first, so that the object's switch alone accounts for the routine
    // ending.
    a.setEnabled(true);
    a.gameObject().setActive(false);
    // The routine ends inside setActive, without waiting for a frame.
    EXPECT_EQ(e.routines().running(), 0u);
    a.gameObject().setActive(true);
    e.runFrames(2);
    EXPECT_EQ(ticks, 4) << "switching the object off ended the routine for good";
}

TEST(Lifecycle, ParentSwitchedOffStopsTheChildrensRoutines) {
    HookLog log;
    Engine e;
    Recorder& p = spawn(e, log, "P");
    Recorder& c = spawn(e, log, "C", {}, &p.transform());
    int ticks = 0;
    c.startRoutine(countFrames(ticks));
    // Only the parent is switched; the child's routine must end because its object is no longer
    // active in the hierarchy.
    p.gameObject().setActive(false);
    e.runFrames(2);
    // No frame ran between the start and the switch-off, so even a single tick would mean the
    // routine had outlived it.
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(e.routines().running(), 0u);
}

TEST(Lifecycle, RoutineCannotStartOnAnInactiveObject) {
    HookLog log;
    Engine e;
    Recorder& a = spawn(e, log, "A");
    a.gameObject().setActive(false);
    int ticks = 0;
    RoutineId id = a.startRoutine(countFrames(ticks));
    // A default RoutineId is how the caller learns that nothing was started.
    EXPECT_EQ(id, RoutineId{});
    EXPECT_EQ(e.routines().running(), 0u);
}

TEST(Lifecycle, ComponentAddedToALiveObjectIsCreatedAtOnce) {
    HookLog log;
    Engine e;
    Recorder& a = spawn(e, log, "A");
    // The object is already finished, so there is no finishBuild to wait for and the new
    // component's OnCreate and OnEnable run inside this call.
    a.gameObject().addComponent<Recorder>(log, "B");
    e.runFrame(kStepFrame);
    // B was added before the first frame, so it shares the first-frame pass with A and follows it
    // in each phase.
    EXPECT_EQ(log, (HookLog{"A.OnCreate", "A.OnEnable", "B.OnCreate", "B.OnEnable", "A.OnFirstFrame",
                            "B.OnFirstFrame", "A.OnPhysicsStep", "B.OnPhysicsStep", "A.OnFrame", "B.OnFrame"}));
}

}  // namespace

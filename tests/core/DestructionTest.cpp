// Destruction at the end of the frame: hooks stop at once, data stays readable until the end of the
// frame, handles read empty afterwards, children go with their parent, hooks that destroy more.
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using tt_test::HookLog;
using tt_test::kStepFrame;
using tt_test::Recorder;
using tt_test::spawn;

namespace {

TEST(Destruction, HooksStopAtOnceDataStaysUntilTheEndOfTheFrame) {
    // Declared before the engine here and in the tests below: locals are destroyed in reverse
    // order, so the log still exists while the engine's teardown runs the last hooks.
    HookLog log;
    Engine e;
    Recorder* victim = nullptr;
    Ref<GameObject> victimRef;
    Ref<Recorder> victimBehaviour;
    std::string seenName;
    bool seenWhileDestroying = false;
    // The killer comes first in the frame, the victim second, a reader third.
    spawn<Recorder>(e, log, "Killer", [&](Recorder& k) {
        k.onFrame = [&](Recorder&) {
            // The lambda captures the pointer by reference, so it sees the victim assigned further
            // down even though the killer is made first. The isDestroying test keeps it from
            // asking twice.
            if (victim && !victim->gameObject().isDestroying()) e.destroy(victim->gameObject());
        };
    });
    victim = &spawn(e, log, "Victim");
    victimRef = &victim->gameObject();
    victimBehaviour = victim;
    victim->transform().setPosition(Vec3(1, 2, 3));
    spawn<Recorder>(e, log, "Reader", [&](Recorder& r) {
        r.onFrame = [&](Recorder&) {
            // The handle still resolves, because the object is only marked at this point and is
            // removed at the end of the frame.
            if (GameObject* v = victimRef.get()) {
                seenName = v->name();
                seenWhileDestroying = v->isDestroying() && v->transform().position() == Vec3(1, 2, 3);
                // Being readable and being live are separate: the behaviour can still be reached,
                // but it no longer counts as running.
                EXPECT_FALSE(victimBehaviour->isLive());
            }
        };
    });
    log.clear();
    e.runFrame(kStepFrame);
    // Victim gets its first frame and physics step because those phases finish before
    // Killer.OnFrame marks it. Its own OnFrame would come after that and is skipped.
    EXPECT_EQ(log, (HookLog{"Killer.OnFirstFrame", "Victim.OnFirstFrame", "Reader.OnFirstFrame",
                            "Killer.OnPhysicsStep", "Victim.OnPhysicsStep", "Reader.OnPhysicsStep",
                            "Killer.OnFrame", "Reader.OnFrame", "Victim.OnDisable", "Victim.OnDestroy"}));
    EXPECT_EQ(seenName, "Victim");
    EXPECT_TRUE(seenWhileDestroying);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(victimBehaviour);
    EXPECT_EQ(victimRef.get(), nullptr);
}

TEST(Destruction, ParentTakesItsChildrenDisableBeforeDestroy) {
    HookLog log;
    Engine e;
    Recorder& p = spawn(e, log, "P");
    Recorder& c = spawn(e, log, "C", {}, &p.transform());
    Recorder& g = spawn(e, log, "G", {}, &c.transform());
    Ref<GameObject> childRef(&c.gameObject()), grandRef(&g.gameObject());
    e.runFrame(kStepFrame);
    log.clear();
    e.destroy(p.gameObject());
    // No frame has run yet, so destroy itself marks the whole subtree, grandchildren included.
    EXPECT_TRUE(c.gameObject().isDestroying());
    EXPECT_TRUE(g.gameObject().isDestroying());
    e.runFrame(kStepFrame);
    // Teardown makes two passes over the tree, parent first in both. During a parent's OnDestroy
    // its children are already disabled but have not yet had their own OnDestroy.
    EXPECT_EQ(log, (HookLog{"P.OnDisable", "C.OnDisable", "G.OnDisable", "P.OnDestroy", "C.OnDestroy",
                            "G.OnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandRef);
    EXPECT_EQ(e.objectCount(), 0u);
}

TEST(Destruction, SwitchedOffBehaviourGetsOnlyOnDestroy) {
    HookLog log;
    Engine e;
    Recorder& a = spawn(e, log, "A");
    a.setEnabled(false);
    e.destroy(a.gameObject());
    // Cleared after setEnabled, so the log holds only what destruction adds: a behaviour that is
    // already off gets no further OnDisable.
    log.clear();
    e.runFrame(kStepFrame);
    EXPECT_EQ(log, (HookLog{"A.OnDestroy"}));
}

TEST(Destruction, NeverCreatedObjectGetsNoHooks) {
    HookLog log;
    Engine e;
    GameObject& obj = e.buildObject("Off");
    obj.addComponent<Recorder>(log, "A");
    // Switched off between buildObject and finishBuild, so finishing the build does not run
    // OnCreate. OnDestroy is the partner of OnCreate and is skipped as well.
    obj.setActive(false);
    e.finishBuild(obj);
    e.destroy(obj);
    e.runFrame(kStepFrame);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(e.objectCount(), 0u);
}

TEST(Destruction, DestroyInsideOnDestroyRunsInTheSameFrame) {
    HookLog log;
    Engine e;
    Recorder& other = spawn(e, log, "Other");
    Ref<GameObject> otherRef(&other.gameObject());
    Recorder& a = spawn<Recorder>(e, log, "A", [&](Recorder& r) {
        r.onDestroy = [&](Recorder& self) {
            e.destroy(self.gameObject());  // again: nothing more happens
            // Asked for while the end-of-frame teardown is already under way, so that teardown has
            // to pick up objects added to it as it goes.
            e.destroy(other.gameObject());
        };
    });
    e.runFrame(kStepFrame);
    log.clear();
    e.destroy(a.gameObject());
    e.runFrame(kStepFrame);
    // A was marked before the frame and gets no step, while Other still runs normally. A's
    // teardown then marks Other, which goes in the same frame, so a single runFrame leaves no
    // objects.
    EXPECT_EQ(log, (HookLog{"Other.OnPhysicsStep", "Other.OnFrame", "A.OnDisable", "A.OnDestroy",
                            "Other.OnDisable", "Other.OnDestroy"}));
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(e.objectCount(), 0u);
}

TEST(Destruction, DestroyImmediateOfAChildFromOnDestroyRunsItsHooksOnce) {
    HookLog log;
    Engine e;
    Recorder& p = spawn(e, log, "P");
    Recorder& c = spawn(e, log, "C", {}, &p.transform());
    Ref<GameObject> childRef(&c.gameObject());
    p.onDestroy = [&](Recorder&) {
        if (GameObject* child = childRef.get()) e.destroyImmediate(*child);
    };
    // Runs inside the parent's own OnDestroy, which called for the child's destruction. The call
    // back to the parent must do nothing, or the two would destroy each other without end.
    c.onDestroy = [&](Recorder&) { e.destroyImmediate(p.gameObject()); };  // the parent is dying already
    e.destroy(p.gameObject());
    e.runFrame(kStepFrame);
    // Both objects are disabled before P.OnDestroy starts, so destroying C from there adds only
    // C.OnDestroy. The surrounding teardown reaches C too but does not repeat its hooks.
    EXPECT_EQ(log, (HookLog{"P.OnCreate", "P.OnEnable", "C.OnCreate", "C.OnEnable", "P.OnDisable", "C.OnDisable",
                            "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_EQ(e.objectCount(), 0u);
}

TEST(Destruction, ObjectsMadeUnderADyingParentGoWithIt) {
    HookLog log;
    Engine e;
    Recorder& p = spawn(e, log, "P");
    // Handles and not pointers, because the objects are gone by the time they are checked.
    std::vector<Ref<GameObject>> made;
    // While the frame runs and from inside the parent's own teardown hooks.
    p.onFrame = [&](Recorder& self) {
        // P is marked first, so the child made on the next line already has a dying parent.
        e.destroy(self.gameObject());
        made.push_back(&spawn(e, log, "DuringFrame", {}, &self.transform()).gameObject());
    };
    p.onDisable = [&](Recorder& self) {
        made.push_back(&spawn(e, log, "InDisable", {}, &self.transform()).gameObject());
    };
    p.onDestroy = [&](Recorder& self) {
        made.push_back(&spawn(e, log, "InDestroy", {}, &self.transform()).gameObject());
    };
    log.clear();
    e.runFrame(kStepFrame);
    // Three entries show that each of P's hooks really made its child; otherwise the loop below
    // could pass with nothing to check.
    ASSERT_EQ(made.size(), 3u);
    for (auto& r : made) EXPECT_FALSE(r);
    EXPECT_EQ(e.objectCount(), 0u);
    EXPECT_EQ(log, (HookLog{"P.OnFirstFrame", "P.OnPhysicsStep", "P.OnFrame", "P.OnDisable", "P.OnDestroy"}))
        << "objects made under a dying parent get no hooks";
}

TEST(Destruction, ChildMovedOutOfADyingParentIsStillDestroyed) {
    HookLog log;
    Engine e;
    Recorder& p = spawn(e, log, "P");
    Recorder& c = spawn(e, log, "C", {}, &p.transform());
    Ref<GameObject> childRef(&c.gameObject());
    e.destroy(p.gameObject());
    // C was marked together with its parent by the destroy above, and leaving the tree does not
    // take the mark back.
    c.transform().setParent(nullptr);
    e.runFrame(kStepFrame);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(e.objectCount(), 0u);
    // C is now a tree of its own, so its two hooks follow P's as a separate pair instead of being
    // interleaved with them as for a parent and child.
    EXPECT_EQ(log, (HookLog{"P.OnCreate", "P.OnEnable", "C.OnCreate", "C.OnEnable", "P.OnDisable", "P.OnDestroy",
                            "C.OnDisable", "C.OnDestroy"}));
}

TEST(Destruction, LiveObjectMovedUnderADyingParentGoesWithIt) {
    HookLog log;
    Engine e;
    Recorder& p = spawn(e, log, "P");
    Recorder& x = spawn(e, log, "X");
    Ref<GameObject> xRef(&x.gameObject());
    e.destroy(p.gameObject());
    x.transform().setParent(&p.transform());
    // The mark is passed on by setParent itself, before a frame runs.
    EXPECT_TRUE(x.gameObject().isDestroying());
    e.runFrame(kStepFrame);
    EXPECT_FALSE(xRef);
    EXPECT_EQ(e.objectCount(), 0u);
}

TEST(Destruction, ComponentAloneStopsAtOnceTheRestGoesOn) {
    HookLog log;
    Engine e;
    GameObject& obj = e.createObject("Obj");
    Recorder& a = obj.addComponent<Recorder>(log, "A");
    Recorder& b = obj.addComponent<Recorder>(log, "B");
    Ref<Recorder> aRef(&a), bRef(&b);
    a.onPhysicsStep = [&](Recorder&) {
        // On the second frame B is gone and the handle reads null, so the hook does nothing.
        if (Recorder* x = bRef.get()) e.destroy(*x);
    };
    e.runFrame(kStepFrame);
    e.runFrame(kStepFrame);
    // A's physics step comes before B's and marks B, so B had its OnFirstFrame but gets no step.
    // Only B is torn down; A goes on into the second frame.
    EXPECT_EQ(log, (HookLog{"A.OnCreate", "A.OnEnable", "B.OnCreate", "B.OnEnable", "A.OnFirstFrame",
                            "B.OnFirstFrame", "A.OnPhysicsStep", "A.OnFrame", "B.OnDisable", "B.OnDestroy",
                            "A.OnPhysicsStep", "A.OnFrame"}));
    EXPECT_TRUE(aRef);
    EXPECT_FALSE(bRef);
    EXPECT_EQ(obj.getComponent<Recorder>(), &a);
    EXPECT_EQ(obj.components().size(), 2u);  // the transform and A
}

TEST(Destruction, ComponentWhoseOnDestroyDestroysItsObjectAtOnce) {
    HookLog log;
    Engine e;
    GameObject& obj = e.createObject("Obj");
    Recorder& a = obj.addComponent<Recorder>(log, "A");
    obj.addComponent<Recorder>(log, "B");
    Ref<GameObject> objRef(&obj);
    // Removes the whole object while one of its components is still inside its own OnDestroy.
    a.onDestroy = [&](Recorder& self) { e.destroyImmediate(self.gameObject()); };
    e.destroy(a);
    log.clear();
    e.runFrame(kStepFrame);
    // Only A was marked, so B runs the frame as usual. B then goes with the object, and A's hooks
    // are not run a second time although it is part of that object.
    EXPECT_EQ(log, (HookLog{"B.OnFirstFrame", "B.OnPhysicsStep", "B.OnFrame", "A.OnDisable", "A.OnDestroy",
                            "B.OnDisable", "B.OnDestroy"}));
    EXPECT_FALSE(objRef);
}

TEST(Destruction, DestroyedBeforeItsFirstFrameNeverGetsIt) {
    HookLog log;
    Engine e;
    Recorder& a = spawn(e, log, "A");
    e.destroy(a.gameObject());
    e.runFrame(kStepFrame);
    // OnCreate and OnEnable ran when the object was spawned, so their partners follow at the end
    // of the frame. OnFirstFrame is skipped because the mark came before the frame.
    EXPECT_EQ(log, (HookLog{"A.OnCreate", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}));
}

TEST(Destruction, EngineTeardownRunsEveryHookOnce) {
    HookLog log;
    {
        Engine e;
        Recorder& a = spawn(e, log, "A");
        Recorder& b = spawn(e, log, "B");
        Ref<GameObject> bRef(&b.gameObject());
        // A takes B down with it while the engine closes; B makes a new root on its way out.
        a.onDestroy = [&](Recorder&) {
            // The handle is checked because B may already be gone, depending on the order in which
            // the engine takes its objects down.
            if (GameObject* o = bRef.get()) e.destroyImmediate(*o);
        };
        // Late is a new root with no dying parent, so unlike objects made under one it gets its
        // hooks, and the closing engine has to tear it down too.
        b.onDestroy = [&](Recorder&) { spawn(e, log, "Late"); };
        log.clear();
    }
    // B goes down inside A's OnDestroy, and the engine does not run its hooks again when it works
    // through the remaining objects.
    EXPECT_EQ(log, (HookLog{"A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy", "Late.OnCreate",
                            "Late.OnEnable", "Late.OnDisable", "Late.OnDestroy"}));
}

}  // namespace

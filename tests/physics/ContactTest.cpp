// Contact hooks: who gets them, once per touch, in which order, and what switches them off.
#include <algorithm>

#include "PhysicsScene.h"

namespace physics_test {
namespace {

// Checks which objects hear of a touch between colliders, how often and in what order. The tests
// register listeners on chosen objects with listen, move bodies through steps, then count lines in
// the shared log or inspect the recorded collisions. A log line names the object that heard, the
// kind of report and the object of the other collider, so a touch on a child collider shows the
// child's name and not its body's. Objects without a listener leave no lines, so the expected
// counts depend on who was registered and on listening before the steps run.
class Contacts : public PhysicsScene {
protected:
    /// A vehicle-like body: a root with a body and a box, and child colliders of their own tags.
    Rigidbody& vehicle(Vec3 position) {
        // The box reaches 0.2 below the root and the wheels reach 0.3 + 0.3 = 0.6 below it, so on
        // flat ground the wheels touch and the box stays 0.4 clear.
        GameObject& root = object("Van", position);
        root.setTag("Player");
        root.addComponent<BoxCollider>().setSize(Vec3(1, 0.4f, 2));
        Rigidbody& rb = root.addComponent<Rigidbody>();
        for (float z : {-0.8f, 0.8f}) {
            GameObject& wheel = object(z < 0 ? "RearWheel" : "FrontWheel", Vec3(0, -0.3f, z), &root.transform());
            wheel.setTag("Wheel");
            wheel.addComponent<SphereCollider>().setRadius(0.3f);
        }
        return rb;
    }
};

TEST_F(Contacts, ChildCollidersReportTheirOwnTagAndBothObjectsOfTheirSideHearIt) {
    GameObject& ground = staticBox("Road", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    ground.setTag("Road");
    ContactLog& roadLog = listen(ground);
    // At y = 1 the wheels start 0.4 above the road's top at y = 0, so they arrive with some speed,
    // which the relative velocity check below relies on.
    Rigidbody& van = vehicle(Vec3(0, 1, 0));
    ContactLog& vanLog = listen(van.gameObject());
    ContactLog& wheelLog = listen(van.transform().find("FrontWheel")->gameObject());
    stepFor(1);

    ASSERT_EQ(roadLog.collisions.size(), 2u) << "one enter per wheel; the box never reaches the road";
    std::vector<std::string> tags;
    for (const Collision& c : roadLog.collisions) {
        tags.push_back(c.collider->tag());
        EXPECT_EQ(c.transform, &van.transform()) << "the hit side's transform is its body's";
        EXPECT_EQ(c.rigidbody, &van);
        // The game object is the wheel's own while transform and rigidbody belong to the van; a
        // handler has to pick the one it means.
        EXPECT_EQ(c.gameObject, &c.collider->gameObject());
        ASSERT_FALSE(c.contacts.empty());
        EXPECT_LT(c.contacts[0].normal.y, -0.9f) << "the normal points from the wheel toward the road: down";
        EXPECT_LT(c.relativeVelocity.y, -1) << "the wheel came down at the road";
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"Wheel", "Wheel"}));
    // The van's object has one line per wheel, while the front wheel's listener has only its own;
    // the rear wheel has no listener, so its touch shows only on the van and the road.
    EXPECT_EQ(count("Van enter Road"), 2u) << "the body's object hears every child's touch";
    EXPECT_EQ(count("FrontWheel enter Road"), 1u) << "the child's own object hears its own";
    ASSERT_FALSE(vanLog.collisions.empty());
    EXPECT_EQ(vanLog.collisions[0].collider->tag(), "Road");
    EXPECT_EQ(vanLog.collisions[0].transform, &ground.transform()) << "a static collider's own transform";
    EXPECT_EQ(vanLog.collisions[0].rigidbody, nullptr);
    EXPECT_GT(vanLog.collisions[0].contacts[0].normal.y, 0.9f) << "seen from the wheel, from the road up";
    EXPECT_EQ(wheelLog.collisions.size(), 1u);
}

TEST_F(Contacts, WheelRollingFromOneRoadColliderOntoTheNextEntersEachAndLeavesTheFirst) {
    // The roads cover z = 0 to 10 and 10 to 20 with level tops, so the seam lies at z = 10.
    GameObject& first = staticBox("Road1", Vec3(0, -0.5f, 5), Vec3(4, 1, 10));
    GameObject& second = staticBox("Road2", Vec3(0, -0.5f, 15), Vec3(4, 1, 10));
    listen(first);
    listen(second);
    GameObject& car = object("Car", Vec3(0, 0.5f, 2));
    Rigidbody& rb = car.addComponent<Rigidbody>();
    rb.setAngularDrag(0);
    GameObject& wheel = object("Wheel", Vec3(0), &car.transform());
    wheel.setTag("Wheel");
    auto& sphere = wheel.addComponent<SphereCollider>();
    sphere.setRadius(0.5f);
    // Without friction the ground neither brakes the sphere nor sets it spinning, so it keeps the
    // speed it is given.
    sphere.setFriction(0);
    listen(wheel);
    stepFor(0.2f);
    ASSERT_EQ(log, (std::vector<std::string>{"Road1 enter Wheel", "Wheel enter Road1"}));
    // From z = 2 at speed 16 for 0.8 s it ends near 2 + 12.8 = 14.8, past the seam and short of
    // the second road's end at 20.
    rb.setVelocity(Vec3(0, 0, 16));
    stepFor(0.8f);
    ASSERT_GT(rb.position().z, 12) << "it slid onto the second road";
    ASSERT_LT(rb.position().z, 19.5f) << "and is still on it";
    EXPECT_NEAR(rb.position().y, 0.5f, 0.01f) << "the seam does not throw it up";

    // Once each: in on the first road, across the seam, out of the first and onto the second.
    EXPECT_EQ(count("Road1 enter Wheel"), 1u);
    EXPECT_EQ(count("Road1 exit Wheel"), 1u);
    EXPECT_EQ(count("Road2 enter Wheel"), 1u);
    EXPECT_EQ(count("Road2 exit Wheel"), 0u);
    EXPECT_EQ(count("Wheel exit Road1"), 1u) << "the wheel's side hears the same";
    EXPECT_EQ(count("Wheel enter Road2"), 1u);
    // Three events (enter the first road, leave it, enter the second) heard by two sides each make
    // 6; the car has no listener and adds none.
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(Contacts, TriggerEnterOncePerPairAndAgainAfterLeaving) {
    world.setGravity(Vec3(0));
    GameObject& zone = staticBox("Zone", Vec3(0, 0, 10), Vec3(4, 4, 4));
    zone.getComponent<BoxCollider>()->setTrigger(true);
    listen(zone);
    Rigidbody& van = box("Van", Vec3(0, 0, 0));
    GameObject& nose = object("Nose", Vec3(0, 0, 0.6f), &van.transform());
    nose.addComponent<SphereCollider>().setRadius(0.2f);
    listen(van.gameObject());
    // Its near face at x = 1.5 lies inside the zone, which reaches x = 2, so the two do overlap,
    // while the van, half a unit wide to each side, passes clear of it.
    GameObject& parked = staticBox("Parked", Vec3(2, 0, 10), Vec3(1, 1, 1));
    listen(parked);

    van.setVelocity(Vec3(0, 0, 10));
    // At speed 10 the van ends at z = 15 with its rear at 14.5, beyond the zone's far face at 12;
    // both colliders must be out for the way back to count as a new entry.
    stepFor(1.5f);  // through the zone and out
    EXPECT_EQ(count("Zone trigger Van"), 1u) << "the box entered";
    EXPECT_EQ(count("Zone trigger Nose"), 1u) << "the child collider is a pair of its own";
    EXPECT_EQ(count("Van trigger Zone"), 2u) << "the body's object hears both of its colliders";
    EXPECT_EQ(count("Parked trigger Zone"), 0u) << "two static colliders never touch";
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("enter") != std::string::npos; }),
              0) << "a trigger pair makes no collision reports";

    // Cleared so that the counts below cover the return trip alone.
    log.clear();
    van.setVelocity(Vec3(0, 0, -10));
    stepFor(1.5f);  // back through
    EXPECT_EQ(count("Zone trigger Van"), 1u);
    EXPECT_EQ(count("Van trigger Zone"), 2u);
}

TEST_F(Contacts, KinematicTriggerNoticesStaticCollidersButAKinematicSolidDoesNot) {
    GameObject& eraser = staticBox("Eraser", Vec3(0, 0, -10), Vec3(20, 4, 1));
    eraser.getComponent<BoxCollider>()->setTrigger(true);
    eraser.addComponent<Rigidbody>().setKinematic(true);
    listen(eraser);
    GameObject& plow = staticBox("Plow", Vec3(0, 0, -10), Vec3(20, 4, 1));
    plow.addComponent<Rigidbody>().setKinematic(true);
    listen(plow);
    listen(staticBox("Segment", Vec3(0, 0, 0), Vec3(9, 0.4f, 4)));
    // Both sweep from z = -10 to 4, one unit a step. They overlap the segment, which spans z = -2
    // to 2, at the five stops from -2 to 2, and yet a single trigger report is expected.
    for (int i = 0; i < 15; ++i) {
        eraser.transform().setPosition(Vec3(0, 0, -10 + i));
        plow.transform().setPosition(Vec3(0, 0, -10 + i));
        step();
    }
    EXPECT_EQ(count("Eraser trigger Segment"), 1u);
    EXPECT_EQ(count("Segment trigger Eraser"), 1u);
    EXPECT_EQ(count("Plow enter Segment"), 0u) << "kinematic against static: no touch";
    // The two share the same place from the first step to the last, so this is one long touch and
    // one report.
    EXPECT_EQ(count("Eraser trigger Plow"), 1u) << "a trigger against a kinematic body does";
}

/// Switches off the other collider at its first trigger report (a pickup).
class Pickup : public Behaviour {
public:
    int picked = 0;
    void OnTriggerEnter(Collider& other) override {
        ++picked;
        // Runs while reports are still being handed out, so a collider switched off here must also
        // drop out of those that have not been delivered yet.
        other.setEnabled(false);
    }
};

TEST_F(Contacts, NoReportFromADisabledColliderNotEvenLaterInTheSameDispatch) {
    world.setGravity(Vec3(0));
    GameObject& peep = staticBox("Peep", Vec3(0, 0, 3), Vec3(1, 2, 1));
    peep.getComponent<BoxCollider>()->setTrigger(true);
    listen(peep);
    GameObject& off = staticBox("Off", Vec3(3, 0, 3), Vec3(1, 2, 1));
    off.getComponent<BoxCollider>()->setTrigger(true);
    off.getComponent<BoxCollider>()->setEnabled(false);
    listen(off);

    Rigidbody& van = box("Van", Vec3(0, 0, 0));
    // Added before the listener on purpose: the pickup then hears the touch first. With the two
    // lines swapped, the van's log would record the peep before it was switched off.
    Pickup& pickup = van.gameObject().addComponent<Pickup>();
    listen(van.gameObject());
    Rigidbody& other = box("Other", Vec3(3, 0, 0));
    listen(other.gameObject());
    GameObject& wall = staticBox("Wall", Vec3(-3, 0, 3), Vec3(1, 2, 1));
    wall.getComponent<BoxCollider>()->setEnabled(false);
    Rigidbody& rammer = box("Rammer", Vec3(-3, 0, 0));
    listen(rammer.gameObject());

    // The three pairs run in lanes 3 apart along x, so none disturbs another; at speed 5 for 1.2 s
    // each travels 6, past the targets at z = 3.
    for (Rigidbody* rb : {&van, &other, &rammer}) rb->setVelocity(Vec3(0, 0, 5));
    stepFor(1.2f);
    EXPECT_EQ(pickup.picked, 1) << "picked up once";
    // The peep came into the world first, so its side hears the touch first; then the van's pickup
    // switches the peep off, and the log after it on the van hears nothing.
    EXPECT_EQ(count("Peep trigger Van"), 1u);
    EXPECT_EQ(count("Van trigger Peep"), 0u);
    EXPECT_EQ(count("Other trigger Off"), 0u) << "switched off before it was touched";
    EXPECT_EQ(count("Rammer enter Wall"), 0u);
    EXPECT_NEAR(rammer.position().z, 6, 0.1f) << "a switched-off collider does not stop anything either";

    peep.getComponent<BoxCollider>()->setEnabled(true);
    // The van keeps its velocity of 5 through the teleport, so the same run repeats without
    // setting it again.
    van.setPosition(Vec3(0, 0, 0));
    stepFor(1.2f);
    EXPECT_EQ(pickup.picked, 2) << "switched back on, it is a new touch";
}

TEST_F(Contacts, DestroyedOrDeactivatedObjectsReportNothingMore) {
    staticBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject& a = object("A", Vec3(-3, 1, 0));
    a.addComponent<BoxCollider>();
    a.addComponent<Rigidbody>();
    listen(a);
    GameObject& b = object("B", Vec3(3, 1, 0));
    b.addComponent<BoxCollider>();
    b.addComponent<Rigidbody>();
    listen(b);
    stepFor(1);
    ASSERT_EQ(count("A enter Ground"), 1u);
    ASSERT_EQ(count("B enter Ground"), 1u);
    engine.destroy(a);
    b.setActive(false);
    stepFor(0.5f);
    // Leaving the world by destruction or deactivation ends a touch without an exit report, so
    // code that counts enters against exits cannot rely on them matching.
    EXPECT_EQ(count("A exit Ground"), 0u);
    EXPECT_EQ(count("B exit Ground"), 0u);
    b.setActive(true);
    stepFor(0.5f);
    // The log was not cleared, so 2 is the first landing plus the one after reactivation.
    EXPECT_EQ(count("B enter Ground"), 2u) << "back in the world: a new touch";
}

}  // namespace
}  // namespace physics_test

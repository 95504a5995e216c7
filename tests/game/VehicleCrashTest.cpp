// The van's crashes: what counts as one, the rewind it starts while the charge is full, the wreck
// without it (explosion, capsule off, parts thrown as bodies of their own, driver hidden), contacts
// that do not count, and the van driving on from the rewound moment.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "tests/game/RewindFixture.h"

namespace {

using engine::Vec3;
using rewindtest::framesOf;
using rewindtest::RewindWorld;

// The tests put a box in the moving van's path and step frames until the crash is flagged or a
// frame limit runs out; one hands contacts to OnCollisionEnter directly instead. Results come from
// counters on the van and the time manager, which add up over a run, and from the body, which
// turns kinematic at a crash and is released when the rewind ends. A world built with false has no
// time manager, so its first crash is already a wreck.
constexpr float kAhead = 12;  // obstacles stand this far ahead of the van's start

/// Objects made from the collision effect's template (named after it).
int collisionEffects(const engine::Engine& e) {
    int n = 0;
    // Objects already being destroyed are skipped, and only root objects are looked at, so an
    // effect parented to something would not be counted.
    for (const engine::GameObject* o : e.rootObjects()) n += o->name() == "CrashFlash" && !o->isDestroying();
    return n;
}

TEST(VehicleCrash, SceneryAndACarsModelCrashTheRoadsOwnCollidersAndOtherThingsDoNot) {
    struct Case {
        const char* what;
        const char* tag;
        const char* parentTag;
        bool crash;
    };
    // The cases pair the collider's own tag with its parent's: "Car" counts only on the parent,
    // and "RoadCollider" on the collider overrules it.
    const Case cases[] = {
        {"scenery", "Enviro", "", true},
        {"a traffic car's collider under its model", "Untagged", "Car", true},
        {"a road collider even on a car", "RoadCollider", "Car", false},
        {"a road collider", "RoadCollider", "", false},
        {"something untagged on its own", "Untagged", "", false},
        {"something untagged under something untagged", "Untagged", "Untagged", false},
        {"a car's model itself, with no parent", "Car", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case starts the counters at zero and the rewind charge unspent.
        RewindWorld w;
        PlayerController& van = w.drivingVan(20);
        w.addObstacle(c.tag, Vec3(0, 1.5f, kAhead), Vec3(4, 3, 1), c.parentTag);
        // At 20 units a second the 12 units take about 0.6 s, so two seconds leave ample time for
        // a contact, even one that does not count.
        const bool crashed = w.driveUntilCrash(van, framesOf(2));
        EXPECT_EQ(crashed, c.crash);
        EXPECT_EQ(van.crashCounts.crashes, c.crash ? 1 : 0);
        EXPECT_EQ(van.rb->isKinematic(), c.crash) << "a crash stops the van dead";
        EXPECT_EQ(w.manager->isRewinding, c.crash) << "the first crash is rewound";
        if (!c.crash) {
            // Without this a van that missed the box would pass the no-crash cases too; losing
            // over half of its 20 units a second shows a real contact.
            EXPECT_LT(van.rb->velocity().z, 10) << "the van did run into it";
        }
    }
}

TEST(VehicleCrash, ARewoundCrashLeavesTheCollisionEffectWhereItHitAndStopsSkidsAndSparks) {
    RewindWorld w;
    PlayerController& van = w.drivingVan(20);
    w.addObstacle("Enviro", Vec3(0, 1.5f, kAhead), Vec3(4, 3, 1));
    // Started by hand so that finding them stopped after the crash proves the crash did it.
    van.sparksLeft->play();
    ASSERT_TRUE(w.driveUntilCrash(van));
    EXPECT_EQ(collisionEffects(w.engine), 1);
    for (const engine::GameObject* o : w.engine.rootObjects()) {
        if (o->name() != "CrashFlash") continue;
        // The wall is 1 deep and centred at 12, so its near face is at 11.5; the tolerance accepts
        // 10.9 to 12.1.
        EXPECT_NEAR(o->transform().position().z, kAhead - 0.5f, 0.6f) << "at the wall's face";
        EXPECT_EQ(o->transform().rotation(), engine::identityRotation());
        EXPECT_EQ(o->transform().parent(), nullptr);
    }
    EXPECT_FALSE(van.sparksLeft->isPlaying());
    for (auto& wheel : van.wheels) EXPECT_FALSE(wheel->trail->emitting());
    EXPECT_FALSE(van.crashCounts.wrecked);
    EXPECT_FALSE(van.explosionFX->activeSelf());
}

TEST(VehicleCrash, ContactsBeforeTheFirstPressDoNotCount) {
    RewindWorld w;
    w.addRoad();
    PlayerController& van = w.addVan(Vec3(0, 0, 0));
    w.steps(3);
    van.rb->setVelocity(Vec3(0, 0, 20));  // pushed into the wall without a press
    w.addObstacle("Enviro", Vec3(0, 1.5f, kAhead), Vec3(4, 3, 1));
    // A fixed run instead of driveUntilCrash, since no crash is expected to end it.
    w.steps(framesOf(1.5f));
    ASSERT_LT(van.rb->velocity().z, 5) << "it has run into the wall";
    EXPECT_FALSE(van.crashed);
    EXPECT_EQ(van.crashCounts.crashes, 0);
}

TEST(VehicleCrash, TwoCrashContactsInOneStepCountOnce) {
    RewindWorld w;
    PlayerController& van = w.drivingVan(20);
    engine::GameObject& left = w.addObstacle("Enviro", Vec3(-1, 1.5f, 40), Vec3(2, 3, 1));
    engine::GameObject& right = w.addObstacle("Untagged", Vec3(1, 1.5f, 40), Vec3(2, 3, 1), "Car");
    // The contacts are built by hand because a simulated hit could not guarantee two touches in
    // the same step. The boxes stand at z = 40 and no frame runs after the calls, so the counts
    // come from these two alone.
    engine::Collision a, b;
    a.collider = left.getComponent<engine::Collider>();
    a.gameObject = &left;
    a.transform = &left.transform();
    // The point lies on the box's near face, 40 - 0.5 = 39.5, with the normal facing back along
    // the road.
    a.contacts.push_back({Vec3(-0.5f, 1, 39.5f), Vec3(0, 0, -1), 0});
    b.collider = right.getComponent<engine::Collider>();
    b.gameObject = &right;
    b.transform = &right.transform();
    b.contacts.push_back({Vec3(0.5f, 1, 39.5f), Vec3(0, 0, -1), 0});
    van.OnCollisionEnter(a);  // as the engine reports two touches after one step
    van.OnCollisionEnter(b);
    EXPECT_EQ(van.crashCounts.crashes, 1);
    EXPECT_EQ(w.manager->counts.rewinds, 1);
    EXPECT_EQ(collisionEffects(w.engine), 1);
    EXPECT_FALSE(van.crashCounts.wrecked) << "the second touch does not find the charge spent";
}

TEST(VehicleCrash, ASecondCrashBeforeTheChargeRefillsWrecksTheVan) {
    RewindWorld w;
    PlayerController& van = w.drivingVan(20);
    w.addObstacle("Enviro", Vec3(0, 1.5f, 30), Vec3(4, 3, 1));
    ASSERT_TRUE(w.driveUntilCrash(van));
    while (w.manager->isRewinding) w.steps(1);
    // This has to be cleared before the second drive, or driveUntilCrash could take the old flag
    // for a new crash.
    EXPECT_FALSE(van.crashed) << "the rewind's end clears the crash";
    EXPECT_FALSE(van.rb->isKinematic());
    // It drives on from three seconds back, into the same wall, with the charge still refilling.
    ASSERT_TRUE(w.driveUntilCrash(van, framesOf(8)));
    EXPECT_EQ(van.crashCounts.crashes, 2);
    // Two crashes against one rewind show that the second went straight to the wreck.
    EXPECT_EQ(w.manager->counts.rewinds, 1);
    EXPECT_TRUE(van.crashCounts.wrecked);
    EXPECT_TRUE(van.rb->isKinematic());
    EXPECT_TRUE(van.explosionFX->activeInHierarchy());
    EXPECT_FALSE(van.getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_FALSE(van.mailman->activeSelf()) << "the driver is gone";
    // The single effect still counted is the one the first crash left.
    EXPECT_EQ(collisionEffects(w.engine), 1) << "a wreck leaves no collision effect";
    // The wreck stays: nothing afterwards counts, however long it stands there.
    w.steps(framesOf(25));
    EXPECT_TRUE(van.crashed);
    EXPECT_EQ(van.crashCounts.crashes, 2);
}

TEST(VehicleCrash, AWreckThrowsEveryPartForwardAsABodyOfItsOwnWhileTheVanStandsStill) {
    RewindWorld w(false);  // no time manager: no rewind to be had
    PlayerController& van = w.drivingVan(20);
    w.addObstacle("Enviro", Vec3(0, 1.5f, kAhead), Vec3(4, 3, 1));
    ASSERT_TRUE(w.driveUntilCrash(van));
    ASSERT_TRUE(van.crashCounts.wrecked);
    // A fatal check, because an empty list would let both loops below pass without testing a part.
    ASSERT_EQ(van.parts.size(), 5u) << "the van's content lists its loose parts";
    std::vector<Vec3> start;
    for (auto& part : van.parts) {
        ASSERT_NE(part->getComponent<engine::Rigidbody>(), nullptr);
        const auto* box = part->getComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_GT(box->size().x * box->size().y * box->size().z, 0.001f) << "fitted to the part, not empty";
        // Positions are taken before any further step, so the distances below measure only the
        // movement after the wreck.
        start.push_back(part->transform().position());
    }
    const Vec3 vanAt = van.transform().position();
    w.steps(framesOf(0.5f));
    for (size_t i = 0; i < van.parts.size(); ++i) {
        SCOPED_TRACE(van.parts[i]->name());
        const Vec3 moved = van.parts[i]->transform().position() - start[i];
        EXPECT_GT(glm::length(moved), 0.2f) << "it tumbles away";
        // An infinite distance would pass the length check above, so each axis is also tested for
        // being finite.
        for (float v : {moved.x, moved.y, moved.z}) EXPECT_TRUE(std::isfinite(v));
    }
    EXPECT_LT(glm::length(van.transform().position() - vanAt), 0.01f) << "the van itself stays frozen";
}

TEST(VehicleCrash, AWreckWithNoPartsStillExplodesAndEndsTheDrive) {
    RewindWorld w(false);
    PlayerController& van = w.drivingVan(20);
    // Emptied before the crash, so the wreck has nothing to throw and must still reach its other
    // effects.
    van.parts.clear();
    w.addObstacle("Enviro", Vec3(0, 1.5f, kAhead), Vec3(4, 3, 1));
    ASSERT_TRUE(w.driveUntilCrash(van));
    EXPECT_TRUE(van.crashCounts.wrecked);
    EXPECT_TRUE(van.explosionFX->activeInHierarchy());
    EXPECT_FALSE(van.mailman->activeSelf());
}

TEST(VehicleCrash, AfterTheRewindTheVanDrivesOnWithTheVelocitiesOfTheRewoundMoment) {
    RewindWorld w;
    PlayerController& van = w.drivingVan(14);
    w.finger->moveTo(300);  // steering a little right: a sideways velocity and a yaw to keep
    // The wall is 40 wide so that the van still meets it after drifting sideways.
    w.addObstacle("Enviro", Vec3(0, 1.5f, 40), Vec3(40, 3, 1));
    ASSERT_TRUE(w.driveUntilCrash(van));
    TimeBody& body = w.vanBody(van);
    w.steps(framesOf(2.2f));  // frozen 1 s, then 1.2 s of playback
    w.finger->release();
    // The finger has been down since the drive began, so it must be lifted first for this to count
    // as a new press.
    w.finger->press(300);
    w.steps(1);  // the tap ends the playback in this frame
    ASSERT_FALSE(w.manager->isRewinding);
    // Kept as a copy, so the comparisons do not depend on the body's record staying unchanged in
    // later frames.
    const PointInTimePhys resumed = body.lastPointPhys;
    // Guards the comparisons below: with no sideways speed, a restore that dropped the x velocity
    // could go unnoticed.
    EXPECT_GT(std::fabs(resumed.velocity.x), 0.1f);
    EXPECT_FALSE(van.rb->isKinematic());
    // Exact equality works only because these are read before another step can move or damp the
    // body.
    EXPECT_EQ(van.rb->position(), resumed.position);
    EXPECT_EQ(van.rb->velocity(), resumed.velocity);
    EXPECT_EQ(van.rb->angularVelocity(), resumed.angularVelocity);
    const float z = van.transform().position().z;
    w.steps(framesOf(0.5f));
    EXPECT_GT(van.transform().position().z, z + 0.5f) << "it drives on";
    EXPECT_FALSE(van.crashed);
}

}  // namespace

// Parking at the store: the park zone parks the van once (only the van's own collider counts), the
// van brakes leaving skid marks, is frozen and levelled after a second, and nothing counts as a
// crash after parking.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "tests/game/RewindFixture.h"
#include "vehicle/ParkZone.h"

namespace {

using engine::Vec3;
using rewindtest::framesOf;
using rewindtest::RewindWorld;
using vehicletest::rollDegrees;

constexpr float kZoneZ = 20;

/// A park zone as the store carries one: a trigger box across the road at z = kZoneZ.
ParkZone& addParkZone(RewindWorld& w) {
    engine::GameObject& zone = w.engine.buildObject("ParkZone");
    zone.transform().setPosition(Vec3(0, 3, kZoneZ));
    auto& box = zone.addComponent<engine::BoxCollider>();
    box.setSize(Vec3(40, 6, 4));
    box.setTrigger(true);
    ParkZone& park = zone.addComponent<ParkZone>();
    w.engine.finishBuild(zone);
    return park;
}

TEST(VehiclePark, TheZoneParksTheVanOnceItBrakesWithSkidsThenStandsFrozenAndLevel) {
    RewindWorld w;
    PlayerController& van = w.drivingVan(30);
    ParkZone& zone = addParkZone(w);
    w.finger->moveTo(400);  // hard right: the van rolls into the steering
    int guard = 0;
    while (van.move && ++guard < 200) w.steps(1);
    ASSERT_FALSE(van.move) << "parked";
    EXPECT_TRUE(van.crashCounts.parked);
    EXPECT_FALSE(zone.gameObject().activeSelf()) << "the zone is spent";
    EXPECT_FLOAT_EQ(van.rb->drag(), 5);
    int skidding = 0;
    for (auto& wheel : van.wheels) skidding += wheel->isTouchingRoad && wheel->trail->emitting();
    EXPECT_GT(skidding, 0) << "the wheels on the road leave skid marks";

    w.steps(framesOf(0.96f));
    EXPECT_FALSE(van.rb->isKinematic()) << "still braking";
    // Leaning on its springs as it comes to rest, a little turned.
    van.rb->setRotation(engine::fromEuler(Vec3(2, 7, 9)));
    van.rb->setAngularVelocity(Vec3(0, 0, 0));
    int toFreeze = 0;
    while (!van.rb->isKinematic() && ++toFreeze < 10) w.steps(1);
    EXPECT_LE(toFreeze, 3) << "frozen a second after parking";
    EXPECT_GT(rollDegrees(van.transform().rotation()), 5);
    w.steps(framesOf(0.6f));
    const engine::Vec3 euler = engine::toEuler(van.transform().rotation());
    EXPECT_NEAR(rollDegrees(van.transform().rotation()), 0, 0.01f) << "levelled";
    EXPECT_NEAR(euler.y, 7, 0.5f) << "its heading kept";
    EXPECT_LT(van.transform().position().z, kZoneZ + 12) << "it stopped within a few lengths";
    for (auto& wheel : van.wheels) {
        if (wheel->isTouchingRoad) {
            EXPECT_TRUE(wheel->trail->emitting()) << "skid marks stay on";
        }
    }
}

TEST(VehiclePark, AfterParkingCarsAndSceneryNoLongerCrashTheVan) {
    RewindWorld w;
    PlayerController& van = w.drivingVan(30);
    addParkZone(w);
    w.addObstacle("Enviro", Vec3(0, 1.5f, kZoneZ + 6), Vec3(8, 3, 1));
    w.addObstacle("Untagged", Vec3(0, 1.5f, kZoneZ + 7), Vec3(8, 3, 1), "Car");
    w.steps(framesOf(2));
    EXPECT_TRUE(van.crashCounts.parked);
    EXPECT_LT(van.transform().position().z, kZoneZ + 6) << "it braked into the wall";
    EXPECT_FALSE(van.crashed);
    EXPECT_EQ(van.crashCounts.crashes, 0);
    EXPECT_FALSE(w.manager->isRewinding);
}

TEST(VehiclePark, OnlyTheVansOwnColliderParksIt) {
    RewindWorld w;
    PlayerController& van = w.drivingVan(20);
    ParkZone& zone = addParkZone(w);
    // A wheel and a "Player" collider of something that is not the van drive through first.
    for (const char* tag : {"Wheel", "Player"}) {
        engine::GameObject& other = w.engine.buildObject(tag);
        other.setTag(tag);
        other.transform().setPosition(Vec3(8, 3, kZoneZ));
        other.addComponent<engine::BoxCollider>();
        other.addComponent<engine::Rigidbody>().setKinematic(true);
        w.engine.finishBuild(other);
    }
    w.steps(2);
    EXPECT_TRUE(zone.gameObject().activeSelf());
    EXPECT_TRUE(van.move);
    while (van.move && van.transform().position().z < kZoneZ + 5) w.steps(1);
    EXPECT_FALSE(van.move);
    EXPECT_FALSE(zone.gameObject().activeSelf());
}

}  // namespace

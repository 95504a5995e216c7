// The autopilot in traffic: it leaves a lane a car stands in, threads the gap between two cars side
// by side, foresees the tail of a car turning off the road, and drives into a rival it can reach without
// touching anything else: the rival explodes and the van never touches a car's body.
#include <cmath>

#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "app/CarContacts.h"
#include "engine/content/Instantiate.h"
#include "tests/game/VehicleFixture.h"
#include "traffic/Traffic.h"

namespace {

using engine::Vec3;
using vehicletest::VehicleWorld;

struct DodgingVan {
    explicit DodgingVan(uint64_t seed) : world(seed) {
        world.addRoad(-100, 1200);
        van = &world.addVan();
        contacts = &app::CarContacts::on(*van);
        pilot = &world.engine.input().setSource(std::make_unique<app::Autopilot>(seed));
        world.steps(220);  // started and up to speed
        // Settled in its lane (not in the middle of one of its lane changes).
        for (int calm = 0, i = 0; calm < 30 && i < 1000; ++i) {
            world.steps(1);
            calm = std::abs(at().x - pilot->targetLaneX()) < 0.3f ? calm + 1 : 0;
        }
    }
    /// A car of the game's content (its empty car and a model) at `position`, standing until started.
    Traffic& car(const Vec3& position, const char* model = "CarSedan", float speed = 0) {
        engine::GameObject* root =
            world.content->instantiate("TrafficCar", engine::Pose{position, engine::identityRotation()});
        world.content->instantiate(model, engine::Pose{position, engine::identityRotation()}, &root->transform());
        Traffic& t = *root->getComponent<Traffic>();
        t.speed = speed;
        return t;
    }
    Vec3 at() const { return van->transform().position(); }
    /// Runs until the van is `past` beyond z; returns the van's x when it was level with z.
    float driveBy(float z, float past = 10) {
        float xThere = NAN;
        for (int i = 0; i < 2000 && at().z < z + past; ++i) {
            world.steps(1);
            if (std::isnan(xThere) && at().z >= z) xThere = at().x;
        }
        return xThere;
    }

    VehicleWorld world;
    PlayerController* van = nullptr;
    app::CarContacts* contacts = nullptr;
    app::Autopilot* pilot = nullptr;
};

TEST(VehicleDodge, LeavesALaneACarStandsIn) {
    for (uint64_t seed : {2u, 3u, 8u}) {
        SCOPED_TRACE(seed);
        DodgingVan d(seed);
        const float lane = d.pilot->targetLaneX();
        ASSERT_NEAR(d.at().x, lane, 0.6f);
        const float z = d.at().z + 90;
        d.car(Vec3(lane > 0 ? 4.0f : -4.0f, 0, z));
        const float x = d.driveBy(z);
        EXPECT_EQ(d.contacts->touches, 0);
        EXPECT_GT(std::abs(x - (lane > 0 ? 4.0f : -4.0f)), 2.4f) << "passed at x = " << x;  // half widths 1.32 + 0.9
    }
}

TEST(VehicleDodge, ThreadsTheGapBetweenTwoCarsSideBySide) {
    for (const char* model : {"CarSedan", "CarBus"}) {
        SCOPED_TRACE(model);
        DodgingVan d(5);
        const float z = d.at().z + 100;
        d.car(Vec3(-4.2f, 0, z), model);
        d.car(Vec3(4.2f, 0, z), model);
        const float x = d.driveBy(z);
        EXPECT_EQ(d.contacts->touches, 0);
        EXPECT_LT(std::abs(x), 1.9f);  // between them: their inner sides at 3.15 at most, the van's half 1.32
    }
}

TEST(VehicleDodge, ForeseesTheTailOfACarAboutToTurnOff) {
    // A bus in the right lane, its nose at a side road's car turner: as it turns right its tail swings
    // across to the left of the centre line. The van, level with the road's middle, would be met there;
    // without the turner ahead the bus keeps its lane and the middle stays clear.
    for (bool turner : {false, true}) {
        SCOPED_TRACE(turner ? "a turner at the bus's nose" : "no turner");
        VehicleWorld w(1);
        w.addRoad(-100, 400);
        PlayerController& van = w.addVan(Vec3(0.5f, 0, 0));
        van.rb = van.getComponent<engine::Rigidbody>();  // as its first frame finds it
        van.rb->setVelocity(Vec3(0, 0, 40));
        if (turner) {
            engine::GameObject* side = w.content->instantiate("SideRoadRight", engine::Pose{Vec3(0, 0, 30), engine::identityRotation()});
            ASSERT_NE(side, nullptr);
        }
        engine::GameObject* bus = w.content->instantiate("TrafficCar", engine::Pose{Vec3(4, 0, 24), engine::identityRotation()});
        w.content->instantiate("CarBus", engine::Pose{Vec3(4, 0, 24), engine::identityRotation()}, &bus->transform());
        Traffic& car = *bus->getComponent<Traffic>();
        car.speed = 12;
        car.Initialize();

        app::CarDodger dodger;
        dodger.findTurners();
        dodger.look(van, 0);
        ASSERT_EQ(dodger.carsSeen(), 1u);
        EXPECT_EQ(dodger.outlook(0.5f).clear(), !turner);
    }
}

TEST(VehicleDodge, DrivesIntoARivalItCanReachSafely) {
    DodgingVan d(4);
    const float lane = d.pilot->targetLaneX();
    const float z = d.at().z + 100;
    engine::Ref<Traffic> rival = &d.car(Vec3(lane > 0 ? -4.0f : 4.0f, 0, z), "CarRival");  // the other lane
    d.driveBy(z);
    EXPECT_FALSE(rival) << "the rival was not touched";
    EXPECT_EQ(d.contacts->touches, 0);  // through its "RivalCar" trigger, never its body
    EXPECT_NE(d.world.engine.find("CarExplosion"), nullptr);
}

}  // namespace

// Car turners: a car that drives into one turns off to its own side, except while the time manager
// rewinds; anything that is not a car's collider is left alone.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "rewind/TimeManager.h"
#include "tests/game/TrafficWorld.h"
#include "traffic/CarTurner.h"

namespace {

using engine::Vec3;
using traffictest::TrafficWorld;

/// A turner across the right lane at z = 120, as the side roads carry it.
void addTurner(TrafficWorld& w) {
    engine::GameObject& obj = w.engine.buildObject("Turner");
    obj.transform().setPosition(Vec3(4, 0, 120));
    auto& body = obj.addComponent<engine::Rigidbody>();
    body.setKinematic(true);
    body.setUseGravity(false);
    auto& box = obj.addComponent<engine::BoxCollider>();
    box.setTrigger(true);
    box.setSize(Vec3(6, 3, 2));
    box.setCenter(Vec3(0, 1.5f, 0));
    obj.addComponent<CarTurner>();
    w.engine.finishBuild(obj);
}

TEST(TrafficTurner, ACarTurnsOffUnlessARewindRuns) {
    enum class Time { none, running, rewinding };
    for (Time time : {Time::none, Time::running, Time::rewinding}) {
        SCOPED_TRACE(static_cast<int>(time));
        TrafficWorld w;
        if (time != Time::none) {
            auto& manager = w.engine.createObject("TimeManager").addComponent<TimeManager>();
            manager.isRewinding = time == Time::rewinding;
            ASSERT_EQ(w.hub->timeManager.get(), &manager);
        }
        addTurner(w);
        Traffic& car = w.car(Vec3(4, 0, 100), 20);
        car.Initialize();
        w.seconds(2.5f);  // through the turner at about 0.8 s, then a 1 s turn
        const Vec3 forward = car.transform().forward();
        if (time == Time::rewinding) {
            EXPECT_NEAR(forward.z, 1, 1e-4f);
            EXPECT_GT(car.transform().position().z, 140);
        } else {
            EXPECT_NEAR(forward.x, 1, 1e-3f);  // right of the centre line: to the right
            EXPECT_LT(car.transform().position().z, 135);
            EXPECT_GT(car.transform().position().x, 10);
        }
    }
}

TEST(TrafficTurner, OnlyACarsColliderTurnsACar) {
    TrafficWorld w;
    addTurner(w);
    // A box on the car layer whose parent is not tagged "Car", driven through by a car root.
    Traffic& car = w.car(Vec3(4, 0, 100), 20, "Sedan");
    engine::Transform& model = *car.transform().child(0);
    model.gameObject().setTag("Untagged");
    car.Initialize();
    w.seconds(2.5f);
    EXPECT_NEAR(car.transform().forward().z, 1, 1e-4f);
}

}  // namespace

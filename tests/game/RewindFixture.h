#pragma once
// The rewind's test world: the vehicle tests' driving range (engine, physics, the real content, a hub,
// a scripted finger, one physics step per frame) with a time manager, stand-ins for traffic cars
// (objects with a time body, moved by the test) and obstacles of any tag for the van to hit.
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "rewind/TimeBody.h"
#include "rewind/TimeManager.h"
#include "tests/game/VehicleFixture.h"

namespace rewindtest {

using engine::Vec3;
using vehicletest::kStep;

/// Frames in `seconds` of game time at time scale 1 (one physics step per frame).
inline int framesOf(float seconds) { return static_cast<int>(seconds / kStep + 0.5f); }

class RewindWorld : public vehicletest::VehicleWorld {
public:
    explicit RewindWorld(bool withManager = true, uint64_t seed = 1) : VehicleWorld(seed) {
        if (withManager) manager = &engine.createObject("TimeManager").addComponent<TimeManager>();
    }

    /// A traffic car's time body on an object of its own at `at`; the test moves it.
    TimeBody& addCarBody(const Vec3& at = Vec3(0, 0, 0), const std::string& name = "Car") {
        engine::GameObject& car = engine.buildObject(name);
        car.transform().setPosition(at);
        TimeBody& body = car.addComponent<TimeBody>();
        engine.finishBuild(car);
        return body;
    }

    /// A static box of `size` centred at `centre`, tagged `tag`; under a parent tagged `parentTag`
    /// when one is given (a car's model carries "Car", its colliders sit right under it).
    engine::GameObject& addObstacle(const std::string& tag, const Vec3& centre, const Vec3& size = Vec3(3, 3, 1),
                                    const std::string& parentTag = "") {
        engine::Transform* parent = nullptr;
        if (!parentTag.empty()) {
            engine::GameObject& model = engine.buildObject("Model");
            model.setTag(parentTag);
            model.transform().setPosition(centre);
            engine.finishBuild(model);
            parent = &model.transform();
        }
        engine::GameObject& box = engine.buildObject("Obstacle", parent);
        box.setTag(tag);
        box.transform().setPosition(centre);
        box.addComponent<engine::BoxCollider>().setSize(size);
        engine.finishBuild(box);
        return box;
    }

    /// The van of the game's content on a long road, started and driving straight at `speed`.
    PlayerController& drivingVan(float speed = 30) {
        addRoad();
        PlayerController& van = addVan();
        steps(3);
        start();
        van.rb->setVelocity(Vec3(0, 0, speed));
        return van;
    }

    /// Runs steps until the van has crashed (at most `maxSteps`); true if it did.
    bool driveUntilCrash(PlayerController& van, int maxSteps = 400) {
        for (int i = 0; i < maxSteps && !van.crashed; ++i) steps(1);
        return van.crashed;
    }

    TimeBody& vanBody(PlayerController& van) { return *van.getComponent<TimeBody>(); }

    TimeManager* manager = nullptr;
};

}  // namespace rewindtest

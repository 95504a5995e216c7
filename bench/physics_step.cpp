// The physics world's step on a road scene, beside Bullet's own share of it, measured in one run.
//
// The scene, as a level looks around the van: 40 road segments, 100 scenery blocks and 60 parked cars
// (200 static colliders, the segments with a road-contact behaviour); 20 traffic cars on kinematic
// bodies (two colliders each) moved through their transforms every step; the van, a dynamic body with
// a capsule and four wheel spheres, driven along the road, carrying a tower of 10 jointed seats with
// springs (30 in the tower case, a full tower of 60 passengers); 19 peep triggers on and beside the lane, and the eraser, a kinematic trigger 30 units
// behind the van.
//
//   PhysicsStep/RoadScene   one engine physics step: reading the scene, forces, Bullet's
//                           stepSimulation, writing poses back, finding touches, and calling the
//                           contact hooks (PhysicsWorld::physicsStep + dispatchContacts)
// Counters, means per step:
//   engine_us   the whole engine step (the benchmark's own time)
//   bullet_us   the part spent inside Bullet's stepSimulation
//   ratio       engine_us / bullet_us (the target is at most 1.25)
//   contacts    contact hooks called per step
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr float kSegment = 20;
constexpr int kSegments = 40;
constexpr float kRoadEnd = kSegment * kSegments;

/// Counts the contact hooks it gets (a road detector, a pickup, the eraser).
class ContactCounter : public Behaviour {
public:
    static inline uint64_t calls = 0;
    void OnCollisionEnter(const Collision&) override { ++calls; }
    void OnCollisionExit(const Collision&) override { ++calls; }
    void OnTriggerEnter(Collider&) override { ++calls; }
};

struct RoadScene {
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::install(engine);
    Rigidbody* van = nullptr;
    GameObject* eraser = nullptr;
    std::vector<GameObject*> cars;
    std::vector<float> carSpeeds;

    GameObject& block(const std::string& name, Vec3 center, Vec3 size, Transform* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        o.transform().setLocalPosition(center);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }

    explicit RoadScene(int seats = 10) {
        for (int i = 0; i < kSegments; ++i) {
            GameObject& s = block("Road", Vec3(0, -0.2f, kSegment * (i + 0.5f)), Vec3(9, 0.4f, kSegment));
            s.setTag("Road");
            s.addComponent<ContactCounter>();
        }
        for (int i = 0; i < 100; ++i) {
            float side = i % 2 ? 1.0f : -1.0f;
            block("Scenery", Vec3(side * (9 + (i % 5)), 1.5f, 8.0f * (i / 2)), Vec3(2, 3 + (i % 3), 2)).setTag("Enviro");
        }
        for (int i = 0; i < 60; ++i) {
            float side = i % 2 ? 1.0f : -1.0f;
            block("Parked", Vec3(side * 6.5f, 0.75f, 13.0f * (i / 2) + 5), Vec3(2, 1.5f, 4));
        }
        for (int i = 0; i < 20; ++i) {
            GameObject& car = engine.createObject("Traffic");
            car.transform().setPosition(Vec3(i % 2 ? 3.2f : -3.2f, 0, 30.0f + 18.0f * i));
            car.addComponent<Rigidbody>().setKinematic(true);
            GameObject& model = engine.createObject("Model", &car.transform());
            model.setTag("Car");
            block("Body", Vec3(0, 0.6f, 0), Vec3(1.8f, 0.8f, 4), &model.transform()).setLayer(8);
            block("Cabin", Vec3(0, 1.3f, -0.3f), Vec3(1.6f, 0.6f, 2), &model.transform()).setLayer(8);
            cars.push_back(&car);
            carSpeeds.push_back(15.0f + static_cast<float>(i % 5));
        }
        for (int i = 0; i < 19; ++i) {
            GameObject& peep = block("Peep", Vec3(static_cast<float>(i % 3) - 1, 1, 25.0f + 40.0f * i), Vec3(0.6f, 2, 0.6f));
            peep.getComponent<BoxCollider>()->setTrigger(true);
            peep.setTag("Peep");
        }
        eraser = &block("Eraser", Vec3(0, 1, -30), Vec3(40, 10, 2));
        eraser->getComponent<BoxCollider>()->setTrigger(true);
        eraser->addComponent<Rigidbody>().setKinematic(true);
        eraser->addComponent<ContactCounter>();

        GameObject& body = engine.createObject("Van");
        body.setTag("Player");
        body.transform().setPosition(Vec3(0, 0.75f, 10));
        auto& capsule = body.addComponent<CapsuleCollider>();
        capsule.setRadius(0.6f);
        capsule.setHeight(4);
        capsule.setDirection(2);
        capsule.setCenter(Vec3(0, 0.4f, 0));
        van = &body.addComponent<Rigidbody>();
        van->setMass(50);
        van->setAngularDrag(1.5f);
        body.addComponent<ContactCounter>();
        for (int i = 0; i < 4; ++i) {
            GameObject& wheel = engine.createObject("Wheel", &body.transform());
            wheel.transform().setLocalPosition(Vec3(i % 2 ? 0.8f : -0.8f, -0.35f, i < 2 ? 1.3f : -1.3f));
            wheel.setTag("Wheel");
            auto& sphere = wheel.addComponent<SphereCollider>();
            sphere.setRadius(0.4f);
            sphere.setFriction(0);
        }
        GameObject& cargo = engine.createObject("Cargo", &body.transform());
        Rigidbody* below = van;
        for (int i = 0; i < seats; ++i) {
            GameObject& seat = block("Seat", Vec3(0, 2.0f + 0.8f * i, -0.5f), Vec3(1.2f, 0.3f, 1.2f), &cargo.transform());
            seat.addComponent<Rigidbody>().setMass(1);
            auto& joint = seat.addComponent<ConfigurableJoint>();
            joint.setAnchor(Vec3(0, -0.4f, 0));
            joint.setMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
            joint.setAngularMotion(JointMotion::Limited, JointMotion::Limited, JointMotion::Limited);
            joint.setAngularLimits(-15, 15, 15, 15);
            joint.setAngularDrive({400, 20}, {400, 20});
            joint.setConnectedBody(below);
            below = seat.getComponent<Rigidbody>();
        }
    }

    /// What the game does between steps: drive the van, move the traffic and the eraser.
    void play(uint64_t step) {
        Transform& t = van->transform();
        if (t.position().z > kRoadEnd - 40) {
            // Back to the start of the road, tower and all, through the transform.
            t.setPosition(Vec3(0, 0.75f, 10));
            for (size_t i = 0; i < cars.size(); ++i)
                cars[i]->transform().setPosition(Vec3(i % 2 ? 3.2f : -3.2f, 0, 30.0f + 18.0f * static_cast<float>(i)));
        }
        // Weave across the lane between x = -1 and 1 at 20 units per second; the traffic keeps to the
        // sides, slower than the van, and comes round again from behind.
        float targetX = std::sin(static_cast<float>(step) * 0.01f);
        Vec3 v = van->velocity();
        van->setVelocity(Vec3(v.x * 0.9f, v.y, 20));
        van->addForce(Vec3((targetX - t.position().x) * 0.1f, 0, 0), ForceMode::VelocityChange);
        for (size_t i = 0; i < cars.size(); ++i) {
            Transform& c = cars[i]->transform();
            Vec3 p = c.position() + Vec3(0, 0, carSpeeds[i] * kStep);
            if (p.z < t.position().z - 60) p.z += 240;
            c.setPosition(p);
        }
        eraser->transform().setPosition(Vec3(0, 1, t.position().z - 30));
    }
};

void BM_RoadScene(benchmark::State& state) {
    setTerminalLogLevel(spdlog::level::warn);
    RoadScene scene(static_cast<int>(state.range(0)));
    uint64_t step = 0;
    for (int i = 0; i < 50; ++i) {  // settle: the van lands, the tower stands
        scene.play(step++);
        scene.world.physicsStep(kStep);
        scene.world.dispatchContacts();
    }
    ContactCounter::calls = 0;
    double engineSeconds = 0, bulletSeconds = 0;
    for (auto _ : state) {
        scene.play(step++);
        auto t0 = std::chrono::steady_clock::now();
        scene.world.physicsStep(kStep);
        scene.world.dispatchContacts();
        auto t1 = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        engineSeconds += seconds;
        bulletSeconds += scene.world.lastStepTimings().bulletSeconds;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineSeconds / n * 1e6;
    state.counters["bullet_us"] = bulletSeconds / n * 1e6;
    state.counters["ratio"] = bulletSeconds > 0 ? engineSeconds / bulletSeconds : 0;
    state.counters["contacts"] = static_cast<double>(ContactCounter::calls) / n;
    if (scene.van->position().y < 0) state.SkipWithError("the van fell through the road");
}
// 10 seats: the road scene as before; 30 seats: a full tower of 60 passengers.
BENCHMARK(BM_RoadScene)->Name("PhysicsStep/RoadScene")->Arg(10)->Arg(30)->UseManualTime()->Iterations(3000)->Repetitions(3)
    ->ReportAggregatesOnly(false)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

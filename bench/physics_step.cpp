// The physics world's step on a road scene, against an independent raw Bullet world built from the
// same scene description with Bullet's default settings, measured side by side in one run.
//
// The scene, as a level looks around the van: 40 road segments, 100 scenery blocks and 60 parked cars
// (200 static colliders, the segments with a road-contact behaviour); 20 traffic cars on kinematic
// bodies (two colliders each) moved through their transforms every step; the van, a dynamic body with
// a capsule and four wheel spheres, driven along the road, carrying a tower of 10 jointed seats with
// springs (30 in the second case: a full tower of 60 passengers); 19 peep triggers on and beside the
// lane, and the eraser, a kinematic trigger 30 units behind the van.
//
//   PhysicsStep/RoadScene   one engine physics step: reading the scene, forces, Bullet's
//                           stepSimulation, writing poses back, finding touches, and calling the
//                           contact hooks (PhysicsWorld::physicsStep + dispatchContacts); after it,
//                           the raw world's step of the same moment (moving its kinematic bodies,
//                           stepSimulation, reading the van's pose)
// Counters, means per step:
//   engine_us   the whole engine step (the benchmark's own time)
//   raw_us      the raw world's step
//   ratio       engine_us / raw_us (the target is at most 1.15)
//   bullet_us   the part of the engine step spent inside Bullet's stepSimulation
//   contacts    contact hooks called per step
//
// The raw world is what a program using Bullet directly would build: btDbvtBroadphase, the default
// collision configuration and solver, plain shapes with Bullet's default margins, static objects as
// zero-mass bodies, kinematic bodies moved by setWorldTransform, springs through the 6-DoF spring
// constraint's own motors, no callbacks. The eraser is the one object added with a filter of its own
// (all groups), since the scene needs it to meet the static colliders it passes.
//
// For instruction counts on a busy machine, run it under callgrind twice, with
//   --toggle-collect='engine::PhysicsWorld::physicsStep(float)' --toggle-collect='engine::PhysicsWorld::dispatchContacts()'
//   --toggle-collect='(anonymous namespace)::RawScene::step(unsigned long)'
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Targets.h"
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
constexpr float kPi = 3.14159265f;
// Bullet's own joint springs are explicit: at the scene's stiffness the raw world's tower folds over
// onto the road (the engine integrates its drives implicitly, engine/physics/detail/WorldDrives.cpp).
// The raw springs are this much stiffer, so that both worlds carry the same standing tower.
constexpr float kRawSpringFactor = 25;

// --- The scene description ----------------------------------------------------------------------

struct Box {
    Vec3 center;
    Vec3 size;
};

struct SceneDescription {
    static constexpr float kSegment = 20;
    static constexpr int kSegments = 40;
    static constexpr float kRoadEnd = kSegment * kSegments;

    std::vector<Box> road, scenery, parked, peeps;
    std::vector<Vec3> carStarts;
    std::vector<float> carSpeeds;
    Box carBody{Vec3(0, 0.6f, 0), Vec3(1.8f, 0.8f, 4)};    ///< in the car's space
    Box carCabin{Vec3(0, 1.3f, -0.3f), Vec3(1.6f, 0.6f, 2)};
    Box eraser{Vec3(0, 1, -30), Vec3(40, 10, 2)};
    Vec3 vanStart{0, 0.75f, 10};
    float vanMass = 50, vanAngularDrag = 1.5f;
    float capsuleRadius = 0.6f, capsuleHeight = 4;           ///< along z
    Vec3 capsuleCenter{0, 0.4f, 0};
    float wheelRadius = 0.4f;
    std::vector<Vec3> wheels;                                 ///< in the van's space
    int seats;
    Vec3 seatSize{1.2f, 0.3f, 1.2f};
    Vec3 seatAnchor{0, -0.4f, 0};                             ///< in the seat's space
    float seatLimitDegrees = 15, seatSpring = 400, seatDamper = 20;

    Vec3 seatPosition(int i) const { return Vec3(0, 2.0f + 0.8f * static_cast<float>(i), -0.5f); }  ///< in the van's space
    Vec3 carStart(size_t i) const { return carStarts[i]; }

    explicit SceneDescription(int seatCount) : seats(seatCount) {
        for (int i = 0; i < kSegments; ++i)
            road.push_back({Vec3(0, -0.2f, kSegment * (static_cast<float>(i) + 0.5f)), Vec3(9, 0.4f, kSegment)});
        for (int i = 0; i < 100; ++i) {
            float side = i % 2 ? 1.0f : -1.0f;
            scenery.push_back({Vec3(side * static_cast<float>(9 + (i % 5)), 1.5f, 8.0f * static_cast<float>(i / 2)),
                               Vec3(2, static_cast<float>(3 + (i % 3)), 2)});
        }
        for (int i = 0; i < 60; ++i) {
            float side = i % 2 ? 1.0f : -1.0f;
            parked.push_back({Vec3(side * 6.5f, 0.75f, 13.0f * static_cast<float>(i / 2) + 5), Vec3(2, 1.5f, 4)});
        }
        for (int i = 0; i < 20; ++i) {
            carStarts.push_back(Vec3(i % 2 ? 3.2f : -3.2f, 0, 30.0f + 18.0f * static_cast<float>(i)));
            carSpeeds.push_back(15.0f + static_cast<float>(i % 5));
        }
        for (int i = 0; i < 19; ++i)
            peeps.push_back({Vec3(static_cast<float>(i % 3) - 1, 1, 25.0f + 40.0f * static_cast<float>(i)), Vec3(0.6f, 2, 0.6f)});
        for (int i = 0; i < 4; ++i) wheels.push_back(Vec3(i % 2 ? 0.8f : -0.8f, -0.35f, i < 2 ? 1.3f : -1.3f));
    }
};

/// What the game does between steps, the same for both worlds: the van weaves across the lane
/// between x = -1 and 1 at 20 units per second, the traffic keeps to the sides, slower than the van,
/// and comes round again from behind; at the end of the road everything goes back to the start.
struct Driving {
    const SceneDescription& d;
    std::vector<Vec3> cars;
    explicit Driving(const SceneDescription& desc) : d(desc), cars(desc.carStarts) {}

    /// Returns whether the van is sent back to the start this step.
    bool advance(Vec3 van) {
        bool back = van.z > SceneDescription::kRoadEnd - 40;
        if (back) cars = d.carStarts;
        float vanZ = back ? d.vanStart.z : van.z;
        for (size_t i = 0; i < cars.size(); ++i) {
            Vec3 p = cars[i] + Vec3(0, 0, d.carSpeeds[i] * kStep);
            if (p.z < vanZ - 60) p.z += 240;
            cars[i] = p;
        }
        return back;
    }
    static Vec3 vanVelocity(uint64_t step, Vec3 position, Vec3 velocity) {
        float targetX = std::sin(static_cast<float>(step) * 0.01f);
        return Vec3(velocity.x * 0.9f + (targetX - position.x) * 0.1f, velocity.y, 20);
    }
};

// --- The engine's world -----------------------------------------------------------------------

/// Counts the contact hooks it gets (a road detector, a pickup, the eraser).
class ContactCounter : public Behaviour {
public:
    static inline uint64_t calls = 0;
    void OnCollisionEnter(const Collision&) override { ++calls; }
    void OnCollisionExit(const Collision&) override { ++calls; }
    void OnTriggerEnter(Collider&) override { ++calls; }
};

struct EngineScene {
    const SceneDescription& d;
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::install(engine);
    Rigidbody* van = nullptr;
    GameObject* eraser = nullptr;
    std::vector<GameObject*> cars;
    Driving driving{d};

    GameObject& block(const std::string& name, const Box& b, Transform* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        o.transform().setLocalPosition(b.center);
        o.addComponent<BoxCollider>().setSize(b.size);
        return o;
    }

    explicit EngineScene(const SceneDescription& desc) : d(desc) {
        for (const Box& b : d.road) {
            GameObject& s = block("Road", b);
            s.setTag("Road");
            s.addComponent<ContactCounter>();
        }
        for (const Box& b : d.scenery) block("Scenery", b).setTag("Enviro");
        for (const Box& b : d.parked) block("Parked", b);
        for (Vec3 start : d.carStarts) {
            GameObject& car = engine.createObject("Traffic");
            car.transform().setPosition(start);
            car.addComponent<Rigidbody>().setKinematic(true);
            GameObject& model = engine.createObject("Model", &car.transform());
            model.setTag("Car");
            block("Body", d.carBody, &model.transform()).setLayer(8);
            block("Cabin", d.carCabin, &model.transform()).setLayer(8);
            cars.push_back(&car);
        }
        for (const Box& b : d.peeps) {
            GameObject& peep = block("Peep", b);
            peep.getComponent<BoxCollider>()->setTrigger(true);
            peep.setTag("Peep");
        }
        eraser = &block("Eraser", d.eraser);
        eraser->getComponent<BoxCollider>()->setTrigger(true);
        eraser->addComponent<Rigidbody>().setKinematic(true);
        eraser->addComponent<ContactCounter>();

        GameObject& body = engine.createObject("Van");
        body.setTag("Player");
        body.transform().setPosition(d.vanStart);
        auto& capsule = body.addComponent<CapsuleCollider>();
        capsule.setRadius(d.capsuleRadius);
        capsule.setHeight(d.capsuleHeight);
        capsule.setDirection(2);
        capsule.setCenter(d.capsuleCenter);
        van = &body.addComponent<Rigidbody>();
        van->setMass(d.vanMass);
        van->setAngularDrag(d.vanAngularDrag);
        body.addComponent<ContactCounter>();
        for (Vec3 w : d.wheels) {
            GameObject& wheel = engine.createObject("Wheel", &body.transform());
            wheel.transform().setLocalPosition(w);
            wheel.setTag("Wheel");
            auto& sphere = wheel.addComponent<SphereCollider>();
            sphere.setRadius(d.wheelRadius);
            sphere.setFriction(0);
        }
        GameObject& cargo = engine.createObject("Cargo", &body.transform());
        Rigidbody* below = van;
        for (int i = 0; i < d.seats; ++i) {
            GameObject& seat = block("Seat", {d.seatPosition(i), d.seatSize}, &cargo.transform());
            seat.addComponent<Rigidbody>().setMass(1);
            auto& joint = seat.addComponent<ConfigurableJoint>();
            joint.setAnchor(d.seatAnchor);
            joint.setMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
            joint.setAngularMotion(JointMotion::Limited, JointMotion::Limited, JointMotion::Limited);
            float l = d.seatLimitDegrees;
            joint.setAngularLimits(-l, l, l, l);
            joint.setAngularDrive({d.seatSpring, d.seatDamper}, {d.seatSpring, d.seatDamper});
            joint.setConnectedBody(below);
            below = seat.getComponent<Rigidbody>();
        }
    }

    void play(uint64_t step) {
        Transform& t = van->transform();
        if (driving.advance(t.position())) t.setPosition(d.vanStart);  // tower and all, through the transform
        van->setVelocity(Driving::vanVelocity(step, t.position(), van->velocity()));
        for (size_t i = 0; i < cars.size(); ++i) cars[i]->transform().setPosition(driving.cars[i]);
        eraser->transform().setPosition(Vec3(0, 1, t.position().z - 30));
    }
    void step() {
        world.physicsStep(kStep);
        world.dispatchContacts();
    }
};

// --- The raw Bullet world ---------------------------------------------------------------------

btVector3 bt(Vec3 v) { return btVector3(v.x, v.y, v.z); }

struct RawScene {
    const SceneDescription& d;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    btRigidBody* van = nullptr;
    btRigidBody* eraser = nullptr;
    std::vector<btRigidBody*> cars;
    std::vector<btRigidBody*> seats;
    Driving driving{d};
    Vec3 vanPosition{0};

    template <class Shape, class... Args> Shape* shape(Args&&... args) {
        auto s = std::make_unique<Shape>(std::forward<Args>(args)...);
        Shape* raw = s.get();
        shapes.push_back(std::move(s));
        return raw;
    }
    btRigidBody* body(btCollisionShape* s, float mass, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) s->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, inertia);
        info.m_startWorldTransform = pose;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        return bodies.back().get();
    }
    btRigidBody* fixed(const Box& b, bool trigger) {
        btRigidBody* r = body(shape<btBoxShape>(bt(b.size * 0.5f)), 0, btTransform(btQuaternion::getIdentity(), bt(b.center)));
        if (trigger) r->setCollisionFlags(r->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addRigidBody(r);
        return r;
    }
    btRigidBody* kinematic(btCollisionShape* s, Vec3 at) {
        btRigidBody* r = body(s, 0, btTransform(btQuaternion::getIdentity(), bt(at)));
        r->setCollisionFlags(r->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        r->setActivationState(DISABLE_DEACTIVATION);
        return r;
    }

    explicit RawScene(const SceneDescription& desc) : d(desc) {
        for (const Box& b : d.road) fixed(b, false);
        for (const Box& b : d.scenery) fixed(b, false);
        for (const Box& b : d.parked) fixed(b, false);
        for (const Box& b : d.peeps) fixed(b, true);
        for (Vec3 start : d.carStarts) {
            auto* car = shape<btCompoundShape>();
            for (const Box& part : {d.carBody, d.carCabin})
                car->addChildShape(btTransform(btQuaternion::getIdentity(), bt(part.center)),
                                   shape<btBoxShape>(bt(part.size * 0.5f)));
            cars.push_back(kinematic(car, start));
            world.addRigidBody(cars.back());
        }
        eraser = kinematic(shape<btBoxShape>(bt(d.eraser.size * 0.5f)), d.eraser.center);
        eraser->setCollisionFlags(eraser->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addRigidBody(eraser, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);

        auto* vanShape = shape<btCompoundShape>();
        vanShape->addChildShape(btTransform(btQuaternion::getIdentity(), bt(d.capsuleCenter)),
                                shape<btCapsuleShapeZ>(d.capsuleRadius, d.capsuleHeight - 2 * d.capsuleRadius));
        for (Vec3 w : d.wheels)
            vanShape->addChildShape(btTransform(btQuaternion::getIdentity(), bt(w)), shape<btSphereShape>(d.wheelRadius));
        van = body(vanShape, d.vanMass, btTransform(btQuaternion::getIdentity(), bt(d.vanStart)));
        // The engine's angular drag of 1.5 per second, as Bullet's damping over one step.
        van->setDamping(0, 1 - std::pow(1 / (1 + d.vanAngularDrag * kStep), 1 / kStep));
        world.addRigidBody(van);

        btRigidBody* below = van;
        btBoxShape* seatShape = shape<btBoxShape>(bt(d.seatSize * 0.5f));
        float limit = d.seatLimitDegrees * kPi / 180;
        for (int i = 0; i < d.seats; ++i) {
            Vec3 at = d.vanStart + d.seatPosition(i);
            btRigidBody* seat = body(seatShape, 1, btTransform(btQuaternion::getIdentity(), bt(at)));
            world.addRigidBody(seat);
            btTransform inSeat(btQuaternion::getIdentity(), bt(d.seatAnchor));
            btTransform inBelow = below->getWorldTransform().inverse() * seat->getWorldTransform() * inSeat;
            auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*seat, *below, inSeat, inBelow);
            c->setLinearLowerLimit(btVector3(0, 0, 0));
            c->setLinearUpperLimit(btVector3(0, 0, 0));
            c->setAngularLowerLimit(btVector3(-limit, -limit, -limit));
            c->setAngularUpperLimit(btVector3(limit, limit, limit));
            for (int axis = 3; axis < 6; ++axis) {
                c->enableSpring(axis, true);
                c->setStiffness(axis, d.seatSpring * kRawSpringFactor, false);
                c->setDamping(axis, d.seatDamper, false);
            }
            c->setEquilibriumPoint();
            world.addConstraint(c.get(), true);
            constraints.push_back(std::move(c));
            seats.push_back(seat);
            below = seat;
        }
    }
    ~RawScene() {
        for (auto& c : constraints) world.removeConstraint(c.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    static Vec3 vec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }

    /// One step of the raw world, as the game's step would drive it. Not inlined, so that callgrind
    /// can count it on its own.
    __attribute__((noinline)) void step(uint64_t n) {
        Vec3 position = vec(van->getWorldTransform().getOrigin());
        if (driving.advance(position)) {
            btVector3 shift = bt(d.vanStart - position);
            for (btRigidBody* b : {van}) b->translate(shift);
            for (btRigidBody* s : seats) s->translate(shift);
            position = d.vanStart;
        }
        van->setLinearVelocity(bt(Driving::vanVelocity(n, position, vec(van->getLinearVelocity()))));
        van->activate(true);
        for (size_t i = 0; i < cars.size(); ++i)
            cars[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(driving.cars[i])));
        eraser->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(Vec3(0, 1, position.z - 30))));
        world.stepSimulation(kStep, 1, kStep);
        vanPosition = vec(van->getWorldTransform().getOrigin());
    }
};

// --- The benchmark ----------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

void BM_RoadScene(benchmark::State& state) {
    setTerminalLogLevel(spdlog::level::warn);
    SceneDescription desc(static_cast<int>(state.range(0)));
    EngineScene scene(desc);
    RawScene raw(desc);
    uint64_t step = 0;
    for (int i = 0; i < 50; ++i, ++step) {  // settle: the van lands, the tower stands
        scene.play(step);
        scene.step();
        raw.step(step);
    }
    ContactCounter::calls = 0;
    double engineSeconds = 0, rawSeconds = 0, bulletSeconds = 0;
    for (auto _ : state) {
        scene.play(step);
        auto t0 = Clock::now();
        scene.step();
        double seconds = since(t0);
        auto t1 = Clock::now();
        raw.step(step);
        rawSeconds += since(t1);
        ++step;
        state.SetIterationTime(seconds);
        engineSeconds += seconds;
        bulletSeconds += scene.world.lastStepTimings().bulletSeconds;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineSeconds / n * 1e6;
    state.counters["raw_us"] = rawSeconds / n * 1e6;
    state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
    state.counters["bullet_us"] = bulletSeconds / n * 1e6;
    state.counters["contacts"] = static_cast<double>(ContactCounter::calls) / n;
    if (scene.van->position().y < 0) state.SkipWithError("the van fell through the road");
    // The comparison holds while the raw world carries the same standing tower on the road: its top
    // seat at least two thirds as high as it was built. Bullet's own springs cannot carry the full
    // tower of 30 (raw_stands 0): that case reports the engine's figures alone.
    bool rawStands = raw.vanPosition.y > 0 && raw.seats.back()->getWorldTransform().getOrigin().y() >
                                                  (2.0f / 3) * (desc.vanStart.y + desc.seatPosition(desc.seats - 1).y);
    state.counters["raw_stands"] = rawStands ? 1 : 0;
    if (rawStands)
        bench::record("PhysicsStep engine/raw, " + std::to_string(desc.seats) + " seats",
                      rawSeconds > 0 ? engineSeconds / rawSeconds : 0, 1.15);
}
// 10 seats: the road scene as before; 30 seats: a full tower of 60 passengers.
BENCHMARK(BM_RoadScene)->Name("PhysicsStep/RoadScene")->Arg(10)->Arg(30)->UseManualTime()->Iterations(3000)->Repetitions(3)
    ->ReportAggregatesOnly(false)->Unit(benchmark::kMicrosecond);

}  // namespace

TT_BENCHMARK_MAIN();

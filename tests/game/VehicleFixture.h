#pragma once
// A tiny driving range for the vehicle tests: an engine with physics, the source tree's content
// (the real van template), a hub, a scripted finger on a 540 pixel wide screen, and a flat road
// built in the test: a static box tagged "Road" with a RoadDetector, its top face at y = 0.
// Frames last exactly one physics step (0.02 s), so "one frame" reads as "one driven step".
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/anim/AnimRegistry.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TrailRenderer.h"
#include "engine/store/AnalyticsOutbox.h"
#include "engine/store/Settings.h"
#include "engine/ui/UiTypes.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "vehicle/PlayerController.h"
#include "vehicle/RoadDetector.h"
#include "vehicle/Wheel.h"

namespace vehicletest {

inline constexpr float kStep = 0.02f;  // the authored physics step; one frame of the tests
inline constexpr int kScreenWidth = 540;
inline constexpr float kRoadWidth = 14.2f;     // the game's road segment collider
inline constexpr float kSegmentLength = 20;

/// Every component type the game's content names, as the program registers them.
inline void registerAllTypes() { app::registerAllTypes(); }

/// Records a body's velocity right after the van's physics-step hook, once per step: the van's first
/// frame comes first (its order is lower), so in every step its hook has run when this one runs.
class StepProbe : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> body;
    std::vector<engine::Vec3> velocities;

    static void describe(engine::Fields<StepProbe>&) {}
    void OnPhysicsStep() override {
        if (body) velocities.push_back(body->velocity());
    }
};

class VehicleWorld {
public:
    explicit VehicleWorld(uint64_t seed = 1) : engine(engine::EngineOptions{seed}) {
        engine::setTerminalLogLevel(spdlog::level::warn);
        registerAllTypes();
        engine.addSubsystem<engine::Settings>();
        engine.addSubsystem<engine::AnalyticsOutbox>();
        engine::PhysicsWorld::install(engine);
        engine::AnimationSystem::install(engine);
        content = &engine.addSubsystem<engine::ContentLibrary>(engine);
        engine::ContentResult opened = content->open(TT_SOURCE_CONTENT_DIR);
        EXPECT_TRUE(opened.ok) << opened.message;
        finger = &engine.input().setSource(std::make_unique<engine::ScriptedInput>(kScreenWidth));
        hub = &engine.createObject("GameManager").addComponent<GameManager>();
    }

    /// One flat piece of road: top face at y = 0, centred on x = 0, from z = `zStart` for `length` units.
    engine::GameObject& addRoadPiece(float zStart, float length, float width = kRoadWidth,
                                     const std::string& name = "Road") {
        engine::GameObject& road = engine.buildObject(name);
        road.setTag("Road");
        road.transform().setPosition(engine::Vec3(0, -0.2f, zStart + length / 2));
        road.addComponent<engine::BoxCollider>().setSize(engine::Vec3(width, 0.4f, length));
        road.addComponent<RoadDetector>();
        engine.finishBuild(road);
        return road;
    }

    /// A long flat road laid end to end from 20 unit pieces, as the game lays it (one long box makes
    /// poor contacts in the physics library).
    void addRoad(float zStart = -100, float length = 2400, float width = kRoadWidth) {
        for (float z = zStart; z < zStart + length; z += kSegmentLength) addRoadPiece(z, kSegmentLength, width);
    }

    /// `count` of the game's own road segments (with their pavements, verges and hedges), laid as the
    /// road generator lays them: centres `kSegmentLength` apart from `zFirst` on.
    void addRoadSegments(float zFirst = -60, int count = 130) {
        for (int i = 0; i < count; ++i) {
            const engine::Vec3 centre(0, 0, zFirst + kSegmentLength * static_cast<float>(i));
            EXPECT_NE(content->instantiate("RoadSegment", engine::Pose{centre, engine::identityRotation()}), nullptr);
        }
    }

    /// The van of the game's content, standing at `position` (its wheels' bottoms at its y).
    PlayerController& addVan(const engine::Vec3& position = engine::Vec3(0, 0, 0)) {
        engine::GameObject* van = content->instantiate("Van", engine::Pose{position, engine::identityRotation()});
        EXPECT_NE(van, nullptr) << "the van template did not build";
        return *van->getComponent<PlayerController>();
    }

    /// The van high above any road, falling: no wheel touches anything.
    PlayerController& addVanInTheAir() { return addVan(engine::Vec3(0, 40, 0)); }

    /// A probe that records `van`'s body velocity after the van's hook in every physics step.
    StepProbe& addProbe(PlayerController& van) {
        auto& probe = engine.createObject("Probe").addComponent<StepProbe>();
        probe.body = van.getComponent<engine::Rigidbody>();
        return probe;
    }

    /// Runs frames of one physics step each.
    void steps(int n = 1) {
        for (int i = 0; i < n; ++i) engine.runFrame(kStep);
    }

    /// The first press, and a frame for the van to notice it; the finger stays down at `x`.
    void start(float x = kScreenWidth / 2.0f) {
        finger->press(x);
        steps(1);
    }

    engine::LogCapture log;  // before the engine: it sees every line the world writes
    engine::Engine engine;
    engine::ContentLibrary* content = nullptr;
    engine::ScriptedInput* finger = nullptr;
    GameManager* hub = nullptr;
};

/// Roll of a rotation in degrees, -180..180 (positive: right side up).
inline float rollDegrees(const engine::Quat& q) {
    float z = engine::toEuler(q).z;
    return z > 180 ? z - 360 : z;
}

}  // namespace vehicletest

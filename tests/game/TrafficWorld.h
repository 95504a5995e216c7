#pragma once
// A short stretch of road for the traffic tests: an engine with physics and a fixed seed, a hub, a
// stand-in vehicle that stands wherever the test puts it (its PlayerController registers in the hub
// and is switched off), and content held in memory:
//   Empty          the empty car: a root with Traffic (car layer "Car", explosion "Bang")
//   Sedan, Hatch   car models: a root tagged "Car" with one box collider on the car layer under it
//   Rival          a Sedan with a "RivalCar" trigger beside its body
//   Bang           the explosion effect (an empty root)
//   Blocker        a root tagged "Car" with a box on the car layer under it: something in a slot
// Variant assets are written by each test (`variant`). Frames are fixed: 0.02 s, one physics step.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FileSystem.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/AnalyticsOutbox.h"
#include "engine/store/Settings.h"
#include "game/GameManager.h"
#include "road/RoadGeneratorDynamic.h"
#include "traffic/Traffic.h"
#include "traffic/TrafficManager.h"
#include "vehicle/PlayerController.h"

namespace traffictest {

inline constexpr float kFrame = 0.02f;

inline const char* kBuild = R"({"scenes": ["Empty"], "layers": {"Car": 8}})";
inline const char* kEmptyCar =
    R"({"name": "Empty", "components": [{"type": "Traffic", "carLayer": ["Car"], "explosionFX": "Bang"}]})";
inline std::string carModel(const std::string& name, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "tag": "Car", "children": [
        {"name": "Body", "layer": "Car",
         "components": [{"type": "BoxCollider", "size": [1.8, 1.3, 4.2], "center": [0, 0.85, 0]}]})" +
           extra + "]}";
}
inline const char* kRivalTrigger = R"(,
        {"name": "RivalTrigger", "tag": "RivalCar", "layer": "Car",
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2.8, 2.4, 6.6], "center": [0, 1.2, 0]}]})";

class TrafficWorld {
public:
    explicit TrafficWorld(uint64_t seed = 11) : engine(engine::EngineOptions{seed}) {
        engine::setTerminalLogLevel(spdlog::level::err);
        app::registerAllTypes();
        engine.addSubsystem<engine::Settings>();
        engine.addSubsystem<engine::AnalyticsOutbox>();
        engine::PhysicsWorld::install(engine);
        files = std::make_shared<engine::MemoryFiles>();
        files->set("mem/build.json", kBuild);
        files->set("mem/templates/Empty.json", kEmptyCar);
        files->set("mem/templates/Sedan.json", carModel("Sedan"));
        files->set("mem/templates/Hatch.json", carModel("Hatch"));
        files->set("mem/templates/Rival.json", carModel("Rival", kRivalTrigger));
        files->set("mem/templates/Bang.json", R"({"name": "Bang"})");
        files->set("mem/templates/Blocker.json", carModel("Blocker"));
        content = &engine.addSubsystem<engine::ContentLibrary>(engine);
        engine::ContentResult opened = content->open("mem", files);
        EXPECT_TRUE(opened.ok) << opened.message;
        carLayer = engine::LayerMask::only(content->layerByName("Car"));

        hub = &engine.createObject("GameManager").addComponent<GameManager>();
        engine::GameObject& van = engine.buildObject("Van");
        van.setTag("Player");
        van.addComponent<PlayerController>().setEnabled(false);  // registered, never drives
        engine.finishBuild(van);
        vehicle = &van.transform();
    }

    /// Writes assets/cars/<name>.json: a variant in content form ({"prefab": [...], "chance": 100, ...}).
    void variant(const std::string& name, const std::string& json) { files->set("mem/assets/cars/" + name + ".json", json); }

    /// A level's end: a road generator that lays nothing but tells the level's length.
    void levelLength(float storeSpawnDistance) {
        engine::GameObject& obj = engine.buildObject("RoadGenerator");
        auto& road = obj.addComponent<RoadGeneratorDynamic>();
        road.setEnabled(false);
        road.storeSpawnDistance = storeSpawnDistance;
        engine.finishBuild(obj);
    }

    /// The traffic manager, set up by `configure` before it is created (its first frame comes with
    /// the next frame).
    template <class F> TrafficManager& manager(F configure) {
        engine::GameObject& obj = engine.buildObject("Traffic");
        TrafficManager& m = obj.addComponent<TrafficManager>();
        m.trafficPrefab = engine::TemplateRef("Empty");
        m.carLayer = carLayer;
        m.spreadDist = 4;
        m.intervalDist = 50;
        m.rivalInterval = 1000;
        m.specialInterval = 1000;
        configure(m);
        engine.finishBuild(obj);
        return m;
    }

    /// A car as the spawner makes one: the empty car at `position` with a model under it.
    Traffic& car(const engine::Vec3& position, float speed, const std::string& model = "Sedan") {
        engine::GameObject* root =
            engine::instantiate(engine::TemplateRef("Empty"), position, engine::identityRotation());
        engine::instantiate(engine::TemplateRef(model), position, engine::identityRotation(), &root->transform());
        Traffic& t = *root->getComponent<Traffic>();
        t.speed = speed;
        return t;
    }

    /// Something on the car layer at `position` (a car's model without a car).
    engine::GameObject& blocker(const engine::Vec3& position) {
        return *engine::instantiate(engine::TemplateRef("Blocker"), position, engine::identityRotation());
    }

    void frame() { engine.runFrame(kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    /// Live children of the "TrafficHolder" (car roots not being destroyed).
    std::vector<engine::Transform*> carRoots() const {
        std::vector<engine::Transform*> out;
        if (engine::GameObject* holder = engine.find("TrafficHolder"))
            for (engine::Transform* t : holder->transform().children())
                if (!t->gameObject().isDestroying()) out.push_back(t);
        return out;
    }
    /// The model a car root carries ("" when none).
    static std::string modelOf(const engine::Transform& root) {
        for (const engine::Transform* child : root.children()) return child->gameObject().name();
        return "";
    }

    engine::LogCapture log;
    engine::Engine engine;
    std::shared_ptr<engine::MemoryFiles> files;
    engine::ContentLibrary* content = nullptr;
    engine::LayerMask carLayer;
    GameManager* hub = nullptr;
    engine::Transform* vehicle = nullptr;
};

}  // namespace traffictest

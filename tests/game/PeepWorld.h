#pragma once
// A tiny level for the people-by-the-road tests: an engine with a fixed seed, settings and analytics
// in memory, physics and animation, a hub, a stand-in van that stands wherever the test puts it (its
// PlayerController registers in the hub and is switched off, so it never drives), and templates held
// in memory:
//   Peep       a peep as the real one is built: tag "Peep", its own model (material), a trigger
//              collider beside Peep, an animator authored off with "Move" and "Direction"
//   Marker     an empty root: a row "peep" without behaviour, so that only the spawner draws numbers
//   PoleA/B    road-side props tagged "Enviro"
// Cars are stand-in solid boxes on layer 8 (the peep's car layer here). The person figure's
// measurements come from the game's own content.
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FileSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/AnalyticsOutbox.h"
#include "engine/store/Settings.h"
#include "game/GameManager.h"
#include "peeps/Peep.h"
#include "peeps/PeepManager.h"
#include "vehicle/PlayerController.h"

namespace peeptest {

inline constexpr int kCarLayer = 8;
inline constexpr float kFrame = 0.05f;  // four frames per car-check period

inline const char* kPeepTemplate = R"({"name": "Peep", "tag": "Peep", "components": [
    {"type": "Model", "material": {"color": "#ffffff"}},
    {"type": "BoxCollider", "isTrigger": true, "size": [0.8, 1.8, 0.8], "center": [0, 0.9, 0]},
    {"type": "Animator", "figure": "Person", "enabled": false,
     "parameters": [{"name": "Move", "type": "Bool"}, {"name": "Direction", "type": "Float", "defaultFloat": 1}],
     "states": [{"name": "Idle", "clip": "idle", "speedParameter": "Direction"},
                {"name": "Run", "clip": "run", "speedParameter": "Direction"}],
     "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Move", "mode": "If"}]},
                     {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Move", "mode": "IfNot"}]}]},
    {"type": "Peep", "runSpeed": 5, "carDetectionRange": 12, "anim": "", "carLayer": [8]}]})";

class PeepWorld {
public:
    explicit PeepWorld(uint64_t seed = 5) : engine(engine::EngineOptions{seed}) {
        engine::setTerminalLogLevel(spdlog::level::err);
        app::registerAllTypes();
        engine.addSubsystem<engine::Settings>();
        engine.addSubsystem<engine::AnalyticsOutbox>();
        engine::PhysicsWorld::install(engine);
        engine::AnimationSystem::install(engine);
        files = std::make_shared<engine::MemoryFiles>();
        files->set("mem/build.json", R"({"scenes": ["Empty"], "layers": {"Car": 8}})");
        files->set("mem/templates/Peep.json", kPeepTemplate);
        files->set("mem/assets/figures/Person.json", sourceFile("assets/figures/Person.json"));
        files->set("mem/templates/Marker.json", R"({"name": "Marker"})");
        files->set("mem/templates/PoleA.json", R"({"name": "PoleA", "tag": "Enviro"})");
        files->set("mem/templates/PoleB.json", R"({"name": "PoleB", "tag": "Enviro"})");
        content = &engine.addSubsystem<engine::ContentLibrary>(engine);
        engine::ContentResult opened = content->open("mem", files);
        EXPECT_TRUE(opened.ok) << opened.message;

        hub = &engine.createObject("GameManager").addComponent<GameManager>();

        engine::GameObject& van = engine.buildObject("Van");
        van.setTag("Player");
        PlayerController& controller = van.addComponent<PlayerController>();
        controller.setEnabled(false);  // created (it registers) but never live: it stands still
        engine.finishBuild(van);
        vehicle = &van.transform();
    }

    /// A new root object carrying one behaviour of type T, set up by `configure` before it is created.
    template <class T, class F> T& add(const std::string& name, const engine::Vec3& position, F configure) {
        engine::GameObject& obj = engine.buildObject(name);
        obj.transform().setPosition(position);
        T& behaviour = obj.addComponent<T>();
        configure(behaviour);
        engine.finishBuild(obj);
        return behaviour;
    }

    /// A spawner of plain markers (no peep behaviour draws numbers) with no poles, rows in every slot.
    template <class F> PeepManager& addSpawner(F configure) {
        return add<PeepManager>("Peeps", {0, 0, 0}, [&](PeepManager& m) {
            m.peep = engine::TemplateRef("Marker");
            m.chance = 100;
            m.chancePole = 0;
            configure(m);
        });
    }
    PeepManager& addSpawner() {
        return addSpawner([](PeepManager&) {});
    }

    /// A peep cloned from the template, as a spawner would place it (not entered in any list).
    Peep& peepAt(const engine::Vec3& position) {
        engine::GameObject* o = content->instantiate("Peep", engine::Pose{position, engine::identityRotation()});
        Peep* p = o ? o->getComponent<Peep>() : nullptr;
        if (!p) throw std::runtime_error("the test's Peep template did not build: see the log");
        return *p;
    }

    /// A file of the game's own content (the person figure's measurements, say).
    static std::string sourceFile(const std::string& path) {
        std::ifstream in(std::string(TT_SOURCE_CONTENT_DIR) + "/" + path);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_FALSE(text.str().empty()) << path;
        return text.str();
    }

    /// A solid box standing in for a traffic car: on the car layer unless told otherwise.
    engine::GameObject& carAt(const engine::Vec3& position, int layer = kCarLayer,
                              const engine::Vec3& size = {1.8f, 1.5f, 4}) {
        engine::GameObject& car = engine.buildObject("Car");
        car.setLayer(layer);
        car.transform().setPosition(position);
        auto& box = car.addComponent<engine::BoxCollider>();
        box.setSize(size);
        box.setCenter({0, size.y / 2, 0});
        engine.finishBuild(car);
        return car;
    }

    void frame(float seconds = kFrame) { engine.runFrame(seconds); }
    void frames(int n, float seconds = kFrame) {
        for (int i = 0; i < n; ++i) engine.runFrame(seconds);
    }

    engine::LogCapture log;  // before the engine: it sees every line the world writes
    engine::Engine engine;
    std::shared_ptr<engine::MemoryFiles> files;
    engine::ContentLibrary* content = nullptr;
    GameManager* hub = nullptr;
    engine::Transform* vehicle = nullptr;
};

/// What a spawner has placed under its holder (not being destroyed), in the order placed.
inline std::vector<engine::GameObject*> placed(const PeepManager& m) {
    std::vector<engine::GameObject*> out;
    if (engine::Transform* holder = m.peepHolder.get())
        for (engine::Transform* c : holder->children())
            if (!c->gameObject().isDestroying()) out.push_back(&c->gameObject());
    return out;
}

}  // namespace peeptest

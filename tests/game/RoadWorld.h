#pragma once
// A tiny level for the road and scenery tests: an engine with a fixed seed, settings and analytics in
// memory, a hub, a stand-in vehicle that stands wherever the test puts it (its PlayerController
// registers in the hub and is switched off, so it never drives), and templates held in memory:
//   Segment   a root with one child "Surface" tagged "Road" (as the real road segment has)
//   Store     an empty root
//   Tree, House  roots tagged "Enviro"
// Frames are fixed: 0.1 s frames give exactly one pass of the road's 0.1 s routine per frame.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/FileSystem.h"
#include "engine/content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/AnalyticsOutbox.h"
#include "engine/store/Settings.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "vehicle/PlayerController.h"

namespace roadtest {

inline constexpr float kPassSeconds = 0.1f;  // one frame of this length is one pass of the road routine

inline const char* kSegmentTemplate =
    R"({"name": "Segment", "children": [ {"name": "Surface", "tag": "Road"} ]})";

class RoadWorld {
public:
    explicit RoadWorld(uint64_t seed = 7) : engine(engine::EngineOptions{seed}) {
        engine::setTerminalLogLevel(spdlog::level::warn);
        game::registerGameTypes(engine::Registry::global());
        engine.addSubsystem<engine::Settings>();
        engine.addSubsystem<engine::AnalyticsOutbox>();
        files = std::make_shared<engine::MemoryFiles>();
        files->set("mem/build.json", R"({"scenes": ["Empty"]})");
        files->set("mem/templates/Segment.json", kSegmentTemplate);
        files->set("mem/templates/Store.json", R"({"name": "Store"})");
        files->set("mem/templates/Tree.json", R"({"name": "Tree", "tag": "Enviro"})");
        files->set("mem/templates/House.json", R"({"name": "House", "tag": "Enviro"})");
        content = &engine.addSubsystem<engine::ContentLibrary>(engine);
        engine::ContentResult opened = content->open("mem", files);
        EXPECT_TRUE(opened.ok) << opened.message;

        engine::GameObject& hubObject = engine.createObject("GameManager");
        hub = &hubObject.addComponent<GameManager>();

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

    void frame(float seconds = kPassSeconds) { engine.runFrame(seconds); }
    void frames(int n, float seconds = kPassSeconds) {
        for (int i = 0; i < n; ++i) engine.runFrame(seconds);
    }

    /// Live root objects (not being destroyed) with this name.
    std::vector<engine::GameObject*> roots(const std::string& name) const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* o : engine.rootObjects())
            if (o->name() == name && !o->isDestroying()) out.push_back(o);
        return out;
    }

    engine::LogCapture log;  // before the engine: it sees every line the world writes
    engine::Engine engine;
    std::shared_ptr<engine::MemoryFiles> files;
    engine::ContentLibrary* content = nullptr;
    GameManager* hub = nullptr;
    engine::Transform* vehicle = nullptr;
};

}  // namespace roadtest

#pragma once
// A small world for the shop walk: an engine with physics, navigation and the game's content (the
// real store and money blast), a hub, a navigation manager, a peep manager and a HUD (switched off: it only counts), passengers made as the passenger
// template makes them (tag "Peep", a hungry peep whose agent and collider start switched off, an
// animator with "GoEat"), and a small test shop held in memory:
//   TestShop   ground 16 x 30 round its origin; a wall across z = 5 with a door 3 wide at x = 0
//              (its trigger, a kinematic body and DoorToShop); the destination point at (0, 0, 9)
// Frames are fixed, one physics step of 0.02 s each.
#include <map>
#include <memory>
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
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/AnalyticsOutbox.h"
#include "engine/store/Settings.h"
#include "game/GameManager.h"
#include "hud/UI_Manager.h"
#include "peeps/NavigatioManager.h"
#include "peeps/PeepHungry.h"
#include "peeps/PeepManager.h"

namespace shoptest {

inline constexpr float kStep = 0.02f;

inline const char* kTestShop = R"({"name": "TestShop", "children": [
  {"name": "Ground", "components": [{"type": "NavSurface", "size": [16, 0.4, 30], "center": [0, -0.2, 0]}]},
  {"name": "WallLeft", "position": [-4.75, 1, 5], "components": [{"type": "NavObstacle", "size": [6.5, 2, 0.4]}]},
  {"name": "WallRight", "position": [4.75, 1, 5], "components": [{"type": "NavObstacle", "size": [6.5, 2, 0.4]}]},
  {"name": "Door", "position": [0, 0, 5], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 0.6], "center": [0, 1.1, 0]},
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "DoorToShop"}]},
  {"name": "Point", "position": [0, 0, 9], "components": [{"type": "GoToPoint"}]}
]})";

/// The real content folder, with files of the test's own laid over it.
class LayeredFiles : public engine::FileSource {
public:
    std::map<std::string, std::string> over;
    bool read(const std::string& path, std::string& contents, std::string& error) override {
        if (auto it = over.find(path); it != over.end()) {
            contents = it->second;
            return true;
        }
        return disk_.read(path, contents, error);
    }

private:
    engine::PackagedFiles disk_;
};

class ShopWorld {
public:
    ShopWorld() : engine(engine::EngineOptions{3}) {
        engine::setTerminalLogLevel(spdlog::level::err);
        app::registerAllTypes();
        engine.addSubsystem<engine::Settings>();
        engine.addSubsystem<engine::AnalyticsOutbox>();
        engine::PhysicsWorld::install(engine);
        engine::AnimationSystem::install(engine);
        nav = &engine::NavMeshSystem::install(engine);
        auto files = std::make_shared<LayeredFiles>();
        files->over[std::string(TT_SOURCE_CONTENT_DIR) + "/templates/TestShop.json"] = kTestShop;
        content = &engine.addSubsystem<engine::ContentLibrary>(engine);
        engine::ContentResult opened = content->open(TT_SOURCE_CONTENT_DIR, files);
        EXPECT_TRUE(opened.ok) << opened.message;
        hub = &engine.createObject("GameManager").addComponent<GameManager>();
        navManager = &engine.createObject("Navigation").addComponent<NavigatioManager>();
        // The level's peep manager, registered in the hub but switched off: no rows are spawned.
        engine::GameObject& peeps = engine.buildObject("Peeps");
        peepManager = &peeps.addComponent<PeepManager>();
        peepManager->peep = engine::TemplateRef("Peep");
        peepManager->setEnabled(false);
        engine.finishBuild(peeps);
        // The HUD, registered but switched off: its balance is counted, nothing is drawn.
        engine::GameObject& canvas = engine.buildObject("Canvas");
        hud = &canvas.addComponent<UI_Manager>();
        hud->setEnabled(false);
        engine.finishBuild(canvas);
    }

    /// A template placed at `position` (world, no turn); its first frames come with the next frame.
    engine::GameObject& place(const std::string& templateName, const engine::Vec3& position) {
        engine::GameObject* obj = content->instantiate(templateName, engine::Pose{position, engine::identityRotation()});
        EXPECT_NE(obj, nullptr) << templateName << " did not build";
        return *obj;
    }

    /// A passenger standing at `position`, seated as the cargo leaves one: agent and collider off.
    PeepHungry& passenger(const engine::Vec3& position, const std::string& name = "Passenger") {
        engine::GameObject& o = engine.buildObject(name);
        o.setTag("Peep");
        o.transform().setPosition(position);
        PeepHungry& peep = o.addComponent<PeepHungry>();
        peep.moneyBlast = engine::TemplateRef("MoneyBlast");
        engine::NavMeshAgent& agent = o.addComponent<engine::NavMeshAgent>();
        agent.setEnabled(false);
        engine::CapsuleCollider& col = o.addComponent<engine::CapsuleCollider>();
        col.setRadius(0.3f);
        col.setHeight(1.8f);
        col.setCenter(engine::Vec3(0, 0.9f, 0));
        col.setEnabled(false);
        engine::Animator& anim = o.addComponent<engine::Animator>();
        anim.parameters = {engine::AnimatorParameter{"GoEat", engine::AnimatorParameterType::Bool}};
        engine.finishBuild(o);
        return peep;
    }

    void step() { engine.runFrame(kStep); }
    void stepFor(float seconds) {
        const int n = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < n; ++i) step();
    }
    /// Steps until `done` holds, at most `seconds`; whether it held.
    template <class F> bool stepUntil(float seconds, F done) {
        const int n = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < n && !done(); ++i) step();
        return done();
    }

    /// Live root objects with this name (not being destroyed).
    std::vector<engine::GameObject*> roots(const std::string& name) const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* o : engine.rootObjects())
            if (o->name() == name && !o->isDestroying()) out.push_back(o);
        return out;
    }

    engine::LogCapture log;
    engine::Engine engine;
    engine::NavMeshSystem* nav = nullptr;
    engine::ContentLibrary* content = nullptr;
    GameManager* hub = nullptr;
    NavigatioManager* navManager = nullptr;
    PeepManager* peepManager = nullptr;
    UI_Manager* hud = nullptr;
};

}  // namespace shoptest

#pragma once
// A build of code-made scenes for the level-flow tests: the start scene holds the hub, the level
// manager and the social start-up as the real start scene does; every other scene holds one marker
// object named after the scene, plus whatever the test adds through `onBuild`. Settings and analytics
// live in memory; the log is captured.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/AnalyticsOutbox.h"
#include "engine/store/Settings.h"
#include "engine/store/SocialSdk.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/SocialInit.h"

namespace leveltest {

class LevelWorld {
public:
    explicit LevelWorld(std::vector<std::string> build = {"Start", "Level1", "Level2", "Level3"}) {
        engine::setTerminalLogLevel(spdlog::level::err);
        engine::SocialSdk::instance().resetForTests();
        settings = &engine.addSubsystem<engine::Settings>();
        analytics = &engine.addSubsystem<engine::AnalyticsOutbox>();
        engine.setBuildList(std::move(build));
        engine.setSceneBuilder([this](engine::Engine&, const std::string& name) { buildScene(name); });
    }

    /// Loads the start scene; its first frame (in the next frame) loads the saved level.
    void start() { engine.loadSceneNow(engine.buildList().front()); }
    void frame() { engine.runFrame(1.0f / 60.0f); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    GameManager* hub() const { return GameManager::Instance(); }
    LevelManager* levels() const { return LevelManager::Instance(); }

    /// The marker of the scene that is loaded now (nullptr when that scene has none).
    engine::GameObject* marker() const { return engine.find("Scene " + engine.activeSceneName()); }

    /// Adds a new root object with one behaviour of type T.
    template <class T> T& addObject(const std::string& name) {
        return engine.createObject(name).addComponent<T>();
    }

    std::vector<engine::AnalyticsOutbox::Event> events() const { return analytics->events(); }
    /// Log lines that contain `part`.
    size_t linesContaining(const std::string& part) const {
        size_t n = 0;
        for (const std::string& line : log.lines()) n += line.find(part) != std::string::npos;
        return n;
    }

    /// Called after a level scene's marker is built, with the scene's name.
    std::function<void(const std::string&)> onBuild;

    engine::LogCapture log;
    engine::Engine engine;
    engine::Settings* settings = nullptr;
    engine::AnalyticsOutbox* analytics = nullptr;

private:
    void buildScene(const std::string& name) {
        if (name == engine.buildList().front()) {
            addObject<GameManager>("GameManager");
            engine::GameObject& lm = engine.createObject("LevelManager");
            lm.addComponent<LevelManager>().scenes = {"Level1", "Level2", "Level3"};
            addObject<SocialInit>("SocialInit");
            return;
        }
        engine.createObject("Scene " + name);
        if (onBuild) onBuild(name);
    }
};

}  // namespace leveltest

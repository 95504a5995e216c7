#pragma once
// The real game, headless: the program's own session (settings and analytics in a fresh save folder,
// the source tree's content checked at launch, physics), driven with fixed frames (1/60 s unless a
// test sets another length) by the autopilot or by a scripted finger. Also records what the level's road and scenery keep alive.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Autopilot.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/RunSummary.h"
#include "road/RoadGeneratorDynamic.h"
#include "vehicle/PlayerController.h"

namespace scenetest {

/// A fresh, empty save folder under the test binary's folder, removed again at the end.
class SaveFolder {
public:
    explicit SaveFolder(const std::string& name)
        : path_(std::filesystem::path(TT_TEST_BINARY_DIR) / "scene-saves" / name) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~SaveFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Peaks of what the level keeps alive, sampled after every frame.
struct LivePeaks {
    size_t segmentsActive = 0;
    size_t segmentsAll = 0;  // in use and idle: every segment the pool has made
    size_t scenery = 0;
};

class HeadlessGame {
public:
    /// `savedLevel` other than 0 stores "Level" (and "Levels_Played") before the start scene loads.
    explicit HeadlessGame(const std::string& name, int savedLevel = 0, uint64_t seed = 3) : save_(name) {
        engine::setTerminalLogLevel(spdlog::level::warn);
        options_.headless = true;
        options_.autopilot = true;
        options_.seed = seed;
        options_.saveDir = save_.path();
        options_.contentDir = TT_SOURCE_CONTENT_DIR;
        std::string error;
        session_ = app::createSession(options_, error);
        if (!session_) {
            ADD_FAILURE() << "the game did not start: " << error;
            return;
        }
        if (savedLevel != 0) {
            engine::settings().setInt("Level", savedLevel);
            engine::settings().setInt("Levels_Played", savedLevel);
        }
        if (!app::startFirstScene(*session_, options_, error)) ADD_FAILURE() << error;
    }

    bool ok() const { return session_ != nullptr; }
    engine::Engine& engine() { return *session_->engine; }

    /// Hands the pointer to the autopilot (a first press, then steering like a finger).
    app::Autopilot& useAutopilot() {
        return engine().input().setSource(std::make_unique<app::Autopilot>(options_.seed));
    }
    engine::ScriptedInput& useScriptedFinger() {
        return engine().input().setSource(std::make_unique<engine::ScriptedInput>());
    }

    /// Real seconds of each frame from now on (a slow phone, a hiccup, a debugger).
    void setFrameSeconds(float seconds) { frameSeconds_ = seconds; }

    void frame() {
        engine().runFrame(frameSeconds_);
        sample();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Runs frames until `done` holds (checked after each frame) or `maxFrames` have run; true if it held.
    template <class F> bool runUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            frame();
            if (done()) return true;
        }
        return false;
    }

    GameManager* hub() const { return GameManager::Instance(); }
    RoadGeneratorDynamic* road() const { return hub() ? hub()->roadGenerator.get() : nullptr; }
    PlayerController* van() const { return hub() ? hub()->playerController.get() : nullptr; }
    nlohmann::json figures() {
        nlohmann::json j = nlohmann::json::object();
        game::addGameFigures(engine(), j);
        return j;
    }
    const LivePeaks& peaks() const { return peaks_; }

    engine::LogCapture log;

private:
    void sample() {
        nlohmann::json f = figures();
        size_t active = f["segmentsActive"].get<size_t>();
        peaks_.segmentsActive = std::max(peaks_.segmentsActive, active);
        peaks_.segmentsAll = std::max(peaks_.segmentsAll, active + f["segmentsPooled"].get<size_t>());
        peaks_.scenery = std::max(peaks_.scenery, f["sceneryAlive"].get<size_t>());
    }

    SaveFolder save_;
    app::Options options_;
    std::unique_ptr<app::Session> session_;
    LivePeaks peaks_;
    float frameSeconds_ = 1.0f / 60.0f;
};

}  // namespace scenetest

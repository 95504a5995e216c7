#include "game/LevelManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "game/Saturating.h"

engine::Ref<LevelManager> LevelManager::instance_;

void LevelManager::OnCreate() {
    engine().keepAcrossLoads(gameObject());
    if (instance_) {
        // A duplicate never becomes live, so its first frame (which would load a scene) never runs.
        destroy(gameObject());
        return;
    }
    instance_ = this;
}

void LevelManager::OnFirstFrame() {
    auto& settings = engine::settings();
    currentLevel = settings.getInt("Level");
    levelsPlayed = settings.getInt("Levels_Played");
    if (currentLevel == 0) {
        currentLevel = 1;
        levelsPlayed = 1;
    }
    if (startLevel_ > 0) currentLevel = startLevel_;
    // A saved level that names no level scene is played as the nearest one the build has. Nothing is
    // written until the next level is chosen, so the save is left as it was.
    int lastScene = engine().sceneCountInBuild() - 1;
    if (currentLevel > lastScene && lastScene >= 1) {
        // A save from a build with more levels: the last level this build has.
        engine::logWarn("saved Level {} is past the last level scene ({}); playing level {}", currentLevel,
                        lastScene, lastScene);
        currentLevel = lastScene;
    } else if (currentLevel < 1 && lastScene >= 1) {
        // Below the first level (scene 0 is the start scene, never played again): the first level.
        engine::logWarn("saved Level {} is below the first level scene (1); playing level 1", currentLevel);
        currentLevel = 1;
    }
    // The launch check makes sure the start scene has a hub; a level without one cannot be played.
    GameManager* hub = GameManager::Instance();
    if (!hub) {
        engine::logError("no GameManager: level {} is not started", currentLevel);
        return;
    }
    hub->SendLevelStart(currentLevel);
    engine().loadScene(currentLevel);
}

void LevelManager::RestartScene() {
    GameManager& h = hub();
    h.tally.restarts = game::addSaturating(h.tally.restarts, 1);
    h.cash = engine::settings().getInt("cash");
    h.storeSpawned = false;
    engine().loadScene(engine().activeSceneName());
}

void LevelManager::LoadNextScene() {
    GameManager& h = hub();
    h.tally.levelsWon = game::addSaturating(h.tally.levelsWon, 1);
    h.SendLevelEnd(currentLevel, true);
    if (currentLevel < engine().sceneCountInBuild() - 1) ++currentLevel;
    levelsPlayed = game::addSaturating(levelsPlayed, 1);
    auto& settings = engine::settings();
    settings.setInt("Level", currentLevel);
    settings.setInt("Levels_Played", levelsPlayed);
    h.storeSpawned = false;
    h.SendLevelStart(currentLevel);
    engine().loadScene(currentLevel);
}

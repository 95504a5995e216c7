/*
 * Keeps the player's cash in step with the settings, starts the level's traffic and reports level
 * events to analytics. SendLevelStart and SendLevelEnd build the parameters, and SendEvent turns
 * them into JSON for the outbox.
 */
#include "game/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/AnalyticsOutbox.h"
#include "engine/store/Settings.h"
#include "traffic/TrafficManager.h"

engine::Ref<GameManager> GameManager::instance_;

void GameManager::OnCreate() {
    // Without this the hub would go with the start scene, and the next level's managers would have
    // nowhere to register.
    engine().keepAcrossLoads(gameObject());
    if (!instance_)
        instance_ = this;
    else
        destroy(gameObject());  // a duplicate: the registered hub stays as it is
    cash = engine::settings().getInt("cash");
    time().setTargetFrameRate(60);
}

void GameManager::StartGame() {
    // With no traffic manager registered, starting the game does nothing here.
    if (TrafficManager* traffic = trafficManager.get()) traffic->InitializeTraffic();
}

void GameManager::SaveData() { engine::settings().setInt("cash", cash); }

void GameManager::LoadData() { cash = engine::settings().getInt("cash"); }

void GameManager::PrepareForFinish() {
    engine::logInfo("PrepareForFinish");
    storeSpawned = true;
}

void GameManager::SendEvent(const std::string& eventName, const std::map<std::string, EventValue>& parameters) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [key, value] : parameters)
        std::visit([&params, &key](const auto& v) { params[key] = v; }, value);
    engine::analytics().report(eventName, params);
}

void GameManager::SendLevelStart(int level) {
    std::map<std::string, EventValue> parameters;
    parameters["level"] = level;
    SendEvent("level_start", parameters);
    engine::logInfo("Send level start {}", level);
}

void GameManager::SendLevelEnd(int level, bool win) {
    std::map<std::string, EventValue> parameters;
    parameters["level"] = level;
    parameters["result"] = std::string(win ? "win" : "lose");
    SendEvent("level_finish", parameters);
    engine::logInfo("Send level end {} | Win: {}", level, win ? "True" : "False");
}

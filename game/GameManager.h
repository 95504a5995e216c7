#pragma once
// The game hub: the one object that outlives every scene load and through which the behaviours of a
// level find each other. It holds the registry of the level's managers (each writes itself in when it
// is created; the hub never owns them), the player's cash and the flag that the level's end is near.
// Behaviours reach it through game/Hub.h.
#include <map>
#include <string>
#include <variant>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class PlayerController;
class RoadGeneratorDynamic;
class TrafficManager;
class TimeManager;
class PeepManager;
class UI_Manager;
class NavigatioManager;
class PopUpManager;

class GameManager : public engine::Behaviour {
public:
    TT_COMPONENT(GameManager);
    // Registry of the current level scene's managers (non-owning; empty once a manager is destroyed).
    TT_FIELD(engine::Ref<PlayerController>, playerController);
    TT_FIELD(engine::Ref<RoadGeneratorDynamic>, roadGenerator);
    TT_FIELD(engine::Ref<TrafficManager>, trafficManager);
    TT_FIELD(engine::Ref<TimeManager>, timeManager);
    TT_FIELD(engine::Ref<PeepManager>, peepManager);
    TT_FIELD(engine::Ref<UI_Manager>, uiManager);
    TT_FIELD(engine::Ref<NavigatioManager>, navManager);
    TT_FIELD(engine::Ref<PopUpManager>, popUpManager);
    TT_FIELD(int, cash) = 0;               // the player's money; saved to "cash" only when a level is won
    TT_FIELD(bool, storeSpawned) = false;  // the level's store has been placed; cleared before every scene load

    /// Run-time only (never serialized): what this run has done, for the run's summary and --levels.
    struct RunTally {
        int levelsWon = 0;            // levels left through the next button (LevelManager::LoadNextScene)
        int restarts = 0;             // levels played again from their start (LevelManager::RestartScene)
        int passengersDelivered = 0;  // hungry peeps that went into a store (PeepHungry::PeepEnter)
    } tally;

    /// The single live hub, or nullptr (none created yet, or the registered one was destroyed).
    static GameManager* Instance() { return instance_.get(); }

    void OnCreate() override;

    void StartGame();
    void SaveData();
    void LoadData();
    void PrepareForFinish();
    void SendLevelStart(int level);
    void SendLevelEnd(int level, bool win);

private:
    using EventValue = std::variant<int, std::string>;
    void SendEvent(const std::string& eventName, const std::map<std::string, EventValue>& parameters);

    static engine::Ref<GameManager> instance_;
};

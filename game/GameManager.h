#pragma once
// The game hub: the one object that outlives every scene load and through which the behaviours of a
// level find each other. It holds the registry of the level's managers (each writes itself in when it
// is created; the hub never owns them), the player's cash and the flag that the level's end is near.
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
    // Registry of the current level scene's managers (non-owning; empty once a manager is destroyed).
    engine::Ref<PlayerController> playerController;
    engine::Ref<RoadGeneratorDynamic> roadGenerator;
    engine::Ref<TrafficManager> trafficManager;
    engine::Ref<TimeManager> timeManager;
    engine::Ref<PeepManager> peepManager;
    engine::Ref<UI_Manager> uiManager;
    engine::Ref<NavigatioManager> navManager;
    engine::Ref<PopUpManager> popUpManager;
    int cash = 0;               // the player's money; saved to "cash" only when a level is won
    bool storeSpawned = false;  // the level's store has been placed; cleared before every scene load

    static void describe(engine::Fields<GameManager>& f);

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

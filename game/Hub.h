#pragma once
// The game hub as the behaviours reach it. A level's managers write themselves in with one call in
// their on-create step; everything else reads the hub at its first frame or later:
//
//     void OnCreate() override { registerInHub(*this); }
//     ...
//     if (hub().storeSpawned) return;
class GameManager;
class NavigatioManager;
class PeepManager;
class PlayerController;
class PopUpManager;
class RoadGeneratorDynamic;
class TimeManager;
class TrafficManager;
class UI_Manager;

/// The live hub. There is always one while a level plays (the start scene makes it and it outlives
/// every load); none is a fault of the content, and this stops the program with a message saying so.
GameManager& hub();

/// Writes a manager into its field of the live hub (the one created last wins); nothing when there is
/// no hub.
void registerInHub(PlayerController& manager);
void registerInHub(RoadGeneratorDynamic& manager);
void registerInHub(TrafficManager& manager);
void registerInHub(TimeManager& manager);
void registerInHub(PeepManager& manager);
void registerInHub(UI_Manager& manager);
void registerInHub(NavigatioManager& manager);
void registerInHub(PopUpManager& manager);

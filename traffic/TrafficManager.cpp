#include "traffic/TrafficManager.h"

#include "engine/content/FieldTable.h"

#include "game/GameManager.h"

void TrafficManager::describe(engine::Fields<TrafficManager>& f) {
    f.field("gameStarted", &TrafficManager::gameStarted);
}

void TrafficManager::OnCreate() {
    if (GameManager* hub = GameManager::Instance()) hub->trafficManager = this;
}

void TrafficManager::InitializeTraffic() { gameStarted = true; }

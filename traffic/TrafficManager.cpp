#include "traffic/TrafficManager.h"

#include "game/Hub.h"

void TrafficManager::OnCreate() { registerInHub(*this); }

void TrafficManager::InitializeTraffic() { gameStarted = true; }

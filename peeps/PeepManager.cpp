#include "peeps/PeepManager.h"

#include "game/Hub.h"

void PeepManager::OnCreate() { registerInHub(*this); }

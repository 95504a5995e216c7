#include "peeps/PopUpManager.h"

#include "game/Hub.h"

void PopUpManager::OnCreate() { registerInHub(*this); }

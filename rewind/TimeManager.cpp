#include "rewind/TimeManager.h"

#include "game/Hub.h"

void TimeManager::OnCreate() { registerInHub(*this); }

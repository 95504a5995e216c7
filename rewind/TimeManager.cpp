#include "rewind/TimeManager.h"

#include "game/GameManager.h"

void TimeManager::OnCreate() {
    if (GameManager* hub = GameManager::Instance()) hub->timeManager = this;
}

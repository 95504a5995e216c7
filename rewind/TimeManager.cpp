#include "rewind/TimeManager.h"

#include "game/GameManager.h"

void TimeManager::describe(engine::Fields<TimeManager>& f) { f.field("isRewinding", &TimeManager::isRewinding); }

void TimeManager::OnCreate() {
    if (GameManager* hub = GameManager::Instance()) hub->timeManager = this;
}

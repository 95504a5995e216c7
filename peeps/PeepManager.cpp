#include "peeps/PeepManager.h"

#include "game/GameManager.h"

void PeepManager::OnCreate() {
    if (GameManager* hub = GameManager::Instance()) hub->peepManager = this;
}

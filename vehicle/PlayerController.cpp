#include "vehicle/PlayerController.h"

#include "game/GameManager.h"

void PlayerController::OnCreate() {
    if (GameManager* hub = GameManager::Instance()) hub->playerController = this;
}

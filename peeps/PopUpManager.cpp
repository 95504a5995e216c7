#include "peeps/PopUpManager.h"

#include "game/GameManager.h"

void PopUpManager::OnCreate() {
    if (GameManager* hub = GameManager::Instance()) hub->popUpManager = this;
}

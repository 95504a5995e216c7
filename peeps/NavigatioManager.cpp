#include "peeps/NavigatioManager.h"

#include "game/GameManager.h"

void NavigatioManager::OnCreate() {
    if (GameManager* hub = GameManager::Instance()) hub->navManager = this;
}

#include "road/RoadGeneratorDynamic.h"

#include "game/GameManager.h"

void RoadGeneratorDynamic::OnCreate() {
    if (GameManager* hub = GameManager::Instance()) hub->roadGenerator = this;
}

/*
 * Hands its transform over by reference, so a walk uses the position the point has when PeepGo
 * reads it.
 */
#include "peeps/GoToPoint.h"

#include "engine/core/Log.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "peeps/NavigatioManager.h"

void GoToPoint::OnFirstFrame() {
    if (NavigatioManager* nav = hub().navManager.get()) {
        nav->goToEatPoint = &transform();
        return;
    }
    engine::logWarn("GoToPoint on '{}': the level has no NavigatioManager: passengers have no shop to walk to", name());
}

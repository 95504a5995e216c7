/*
 * Gives behaviours access to the one live GameManager and lets a level's managers write themselves
 * into it. Reading through hub() demands a live hub, while registering tolerates its absence.
 */
#include "game/Hub.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "game/GameManager.h"
#include "hud/UI_Manager.h"
#include "peeps/NavigatioManager.h"
#include "peeps/PeepManager.h"
#include "peeps/PopUpManager.h"
#include "rewind/TimeManager.h"
#include "road/RoadGeneratorDynamic.h"
#include "traffic/TrafficManager.h"
#include "vehicle/PlayerController.h"

GameManager& hub() {
    GameManager* live = GameManager::Instance();
    if (!live) [[unlikely]] {
        engine::logger().critical("no live GameManager: a level's behaviours need the hub that the start scene makes");
        // Abort runs no destructors, so the message is flushed first or it could be lost.
        engine::logger().flush();
        std::abort();
    }
    return *live;
}

namespace {
// The member pointer picks the field and M ties it to the manager's type, so a mismatched pair
// does not compile. A later manager of the same type replaces the earlier one, as happens when the
// next level loads.
template <class M> void put(engine::Ref<M> GameManager::*field, M& manager) {
    if (GameManager* live = GameManager::Instance()) live->*field = &manager;
}
}  // namespace

void registerInHub(PlayerController& m) { put(&GameManager::playerController, m); }
void registerInHub(RoadGeneratorDynamic& m) { put(&GameManager::roadGenerator, m); }
void registerInHub(TrafficManager& m) { put(&GameManager::trafficManager, m); }
void registerInHub(TimeManager& m) { put(&GameManager::timeManager, m); }
void registerInHub(PeepManager& m) { put(&GameManager::peepManager, m); }
void registerInHub(UI_Manager& m) { put(&GameManager::uiManager, m); }
void registerInHub(NavigatioManager& m) { put(&GameManager::navManager, m); }
void registerInHub(PopUpManager& m) { put(&GameManager::popUpManager, m); }

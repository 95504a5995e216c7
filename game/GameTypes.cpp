#include "game/GameTypes.h"

#include "engine/content/Registry.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/SocialInit.h"
#include "hud/SimpleFollow.h"
#include "hud/UI_Manager.h"
#include "peeps/NavigatioManager.h"
#include "peeps/PeepManager.h"
#include "peeps/PopUpManager.h"
#include "rewind/TimeBody.h"
#include "rewind/TimeManager.h"
#include "road/EnvironmentManager.h"
#include "road/RoadEraser.h"
#include "road/RoadGeneratorDynamic.h"
#include "traffic/TrafficManager.h"
#include "vehicle/CargoManager.h"
#include "vehicle/CurbDetector.h"
#include "vehicle/ParkZone.h"
#include "vehicle/PlayerController.h"
#include "vehicle/RoadDetector.h"
#include "vehicle/Wheel.h"

namespace game {

void registerGameTypes(engine::Registry& r) {
    r.add<GameManager>("GameManager");
    r.add<LevelManager>("LevelManager");
    r.add<SocialInit>("SocialInit");
    r.add<PlayerController>("PlayerController");
    r.add<Wheel>("Wheel");
    r.add<RoadDetector>("RoadDetector");
    r.add<CurbDetector>("CurbDetector");
    r.add<CargoManager>("CargoManager");
    r.add<SimpleFollow>("SimpleFollow");
    r.add<RoadGeneratorDynamic>("RoadGeneratorDynamic");
    r.add<RoadEraser>("RoadEraser");
    r.add<EnvironmentManager>("EnvironmentManager");
    r.add<TrafficManager>("TrafficManager");
    r.add<TimeManager>("TimeManager");
    r.add<TimeBody>("TimeBody");
    r.add<ParkZone>("ParkZone");
    r.add<PeepManager>("PeepManager");
    r.add<UI_Manager>("UI_Manager");
    r.add<NavigatioManager>("NavigatioManager");
    r.add<PopUpManager>("PopUpManager");
}

}  // namespace game

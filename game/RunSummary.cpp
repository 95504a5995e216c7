#include "game/RunSummary.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/Settings.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "hud/HudSummary.h"
#include "hud/UI_Manager.h"
#include "peeps/PeepManager.h"
#include "rewind/TimeManager.h"
#include "road/RoadGeneratorDynamic.h"
#include "traffic/TrafficManager.h"
#include "vehicle/CargoManager.h"
#include "vehicle/HubReach.h"
#include "vehicle/PlayerController.h"

namespace game {

namespace {

nlohmann::json vehicleFigures(const GameManager* hub) {
    const PlayerController* vehicle = hub ? hub->playerController.get() : nullptr;
    // Becomes JSON null, which tells "no vehicle" apart from a vehicle standing at the origin.
    if (!vehicle) return nullptr;
    engine::Vec3 p = vehicle->transform().position();
    const engine::Rigidbody* body = vehicle->gameObject().getComponent<engine::Rigidbody>();
    // The length of the velocity in all three axes, so falling counts too: (3, 0, 4) gives 5. A
    // vehicle without a body reports 0.
    float speed = body ? glm::length(body->velocity()) : 0.0f;
    return {{"x", p.x}, {"y", p.y}, {"z", p.z}, {"speed", speed}};
}

void addCrashFigures(const GameManager* hub, nlohmann::json& summary) {
    const PlayerController* vehicle = hub ? hub->playerController.get() : nullptr;
    const TimeManager* time = hub ? hub->timeManager.get() : nullptr;
    // Default-constructed counts stand in when the vehicle or the time manager is absent, so the
    // lines below need no checks of their own.
    const PlayerController::CrashCounts crash = vehicle ? vehicle->crashCounts : PlayerController::CrashCounts{};
    const TimeManager::Counts rewinds = time ? time->counts : TimeManager::Counts{};
    summary["crashes"] = crash.crashes;
    summary["rewinds"] = rewinds.rewinds;
    summary["rewindsCutShort"] = rewinds.rewindsCutShort;
    summary["wrecked"] = crash.wrecked;
    summary["parked"] = crash.parked;
    // Both branches are wrapped as JSON because a conditional needs one common type. Null means no
    // time manager, as opposed to a charge of 0.
    summary["fluxCharge"] = time ? nlohmann::json(time->fluxCharge) : nlohmann::json(nullptr);
}

}  // namespace

// Counts the direct children of every root named "EnviroHolder"; pieces nested deeper are not
// counted. Objects already marked for destruction are left out, so a holder with 5 children, 2 of
// them being destroyed, adds 3. Renaming the holder would turn the figure into 0.
size_t sceneryAlive(const engine::Engine& engine) {
    size_t alive = 0;
    for (const engine::GameObject* root : engine.rootObjects()) {
        if (root->name() != "EnviroHolder" || root->isDestroying()) continue;
        for (const engine::Transform* piece : root->transform().children())
            alive += piece->gameObject().isDestroying() ? 0 : 1;
    }
    return alive;
}

// Adds to the summary it is given: keys set by the caller stay unless they share a name with one
// written here.
void addGameFigures(engine::Engine& engine, nlohmann::json& summary) {
    const GameManager* hub = GameManager::Instance();
    const LevelManager* levels = LevelManager::Instance();
    const RoadGeneratorDynamic* road = hub ? hub->roadGenerator.get() : nullptr;

    summary["scene"] = engine.activeSceneIndex();
    // 0 also means that there is no level manager, since level scenes start at index 1.
    summary["currentLevel"] = levels ? levels->currentLevel : 0;
    summary["levelsPlayed"] = levels ? levels->levelsPlayed : 0;
    // The current balance, worked out from the UI manager and the hub's cash; "cashSaved" below
    // reads the stored setting, so the two can differ while a level is played.
    summary["cash"] = hub ? hubreach::balance(hub->uiManager, hub->cash) : 0;
    summary["storeSpawned"] = hub ? hub->storeSpawned : false;
    summary["vehicle"] = vehicleFigures(hub);
    summary["segmentsActive"] = road ? road->segmentsActive() : 0;
    summary["segmentsPooled"] = road ? road->segmentsPooled() : 0;
    summary["sceneryAlive"] = sceneryAlive(engine);
    summary["levelsWon"] = hub ? hub->tally.levelsWon : 0;
    summary["restarts"] = hub ? hub->tally.restarts : 0;
    summary["passengersDelivered"] = hub ? hub->tally.passengersDelivered : 0;
    // Fetched as a pointer, so a run without a settings subsystem still gets its summary.
    const engine::Settings* settings = engine.subsystem<engine::Settings>();
    summary["cashSaved"] = settings ? settings->getInt("cash") : 0;
    const PeepManager* peeps = hub ? hub->peepManager.get() : nullptr;
    summary["peepsAlive"] = peeps ? peeps->peepList.size() : 0;
    summary["peepRows"] = peeps ? peeps->peepRows() : 0;
    summary["polesPlaced"] = peeps ? peeps->polesPlaced() : 0;
    summary["rampPeeps"] = peeps ? peeps->rampPeeps() : 0;
    const PlayerController* van = hub ? hub->playerController.get() : nullptr;
    // The cargo is reached through the vehicle, not the hub, so without a vehicle the passengers
    // and seats read 0 as well.
    const CargoManager* cargo = van ? van->cargoMng.get() : nullptr;
    summary["peepsCollected"] = van ? van->peepsCollected : 0;
    summary["passengers"] = cargo ? cargo->passengers.size() : 0;
    summary["seats"] = cargo ? cargo->seats.size() : 0;

    const TrafficManager* traffic = hub ? hub->trafficManager.get() : nullptr;
    const TrafficManager::Counts counts = traffic ? traffic->counts : TrafficManager::Counts{};
    summary["carsAlive"] = traffic ? traffic->carsAlive() : 0;
    summary["carsSpawned"] = counts.carsSpawned;
    summary["rivalsSpawned"] = counts.rivalsSpawned;
    summary["laneChanges"] = counts.laneChanges;
    summary["turns"] = counts.turns;
    summary["explosions"] = counts.explosions;
    // Called even without a UI manager; hudFigures then receives null.
    summary["hud"] = hudFigures(hub ? hub->uiManager.get() : nullptr);
    addCrashFigures(hub, summary);
}

}  // namespace game

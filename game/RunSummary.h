#pragma once
// The game's figures in a run's summary (towertaxi --summary): where the run stands in the level
// flow, the player's money, the level's end, the vehicle, and how much of the road and scenery is
// alive (the pool and the eraser keep these bounded whatever the level's length), the people by
// the road, and what the traffic did.
#include <cstddef>

#include <nlohmann/json_fwd.hpp>

namespace engine { class Engine; }

namespace game {

/// Adds to `summary`:
///   "scene"          build index of the active scene
///   "currentLevel", "levelsPlayed"   the level manager's (0 when there is none)
///   "cash"           the balance as the HUD shows it (the hub's cash without a HUD; 0 without a hub)
///   "storeSpawned"   the hub's (false when there is none)
///   "vehicle"        {"x", "y", "z"} world position and "speed" (units per second, the length of the
///                    body's velocity); null when the scene has no vehicle
///   "segmentsActive", "segmentsPooled"   road segments in use and idle in the pool
///   "sceneryAlive"   scenery pieces alive under every "EnviroHolder"
///   "levelsWon", "restarts", "passengersDelivered"   this run's (the hub's tally; 0 without a hub)
///   "cashSaved"      the "cash" setting as saved now (0 without settings)
///   "peepsAlive"     row peeps alive (in the peep spawner's peepList)
///   "peepRows", "polesPlaced", "rampPeeps"   rows begun, poles and ramp peeps placed since the
///                    scene started (all 0 when the scene has no peep spawner)
///   "peepsCollected" the van's count of collected peeps and bonus passengers
///   "passengers", "seats"   on the van's cargo (passengers leave the count as they are unloaded)
///   "carsAlive"      traffic cars alive on the road (the traffic manager's list)
///   "carsSpawned", "rivalsSpawned"   cars that got a variant in this level, and of them the rivals
///   "laneChanges", "turns", "explosions"   lane moves started, cars sent off by a car turner, cars
///                    exploded (all 0 without a traffic manager)
///   "hud"            what the level's HUD shows (hud/HudSummary.h); null when there is none
///   "crashes"        the van's contacts that counted as a crash; "wrecked", "parked" how its drive ended
///   "rewinds", "rewindsCutShort"   rewind sequences started, and playbacks a tap ended early
///   "fluxCharge"     the time manager's charge, 0..1 (null without a time manager)
void addGameFigures(engine::Engine& engine, nlohmann::json& summary);

/// Scenery pieces alive (not being destroyed) under every root object named "EnviroHolder".
size_t sceneryAlive(const engine::Engine& engine);

}  // namespace game

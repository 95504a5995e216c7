#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/physics/Queries.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameManager.h"
#include "peeps/Peep.h"
#include "peeps/PeepManager.h"
#include "road/RoadGeneratorDynamic.h"
#include "vehicle/PlayerController.h"

namespace app {

namespace {
constexpr float kSteerGain = 3.5f;        // wanted sideways speed per unit of distance to the lane (1/s)
constexpr float kMaxSideSpeed = 11.0f;    // the bot never asks for more sideways speed (units/s)
constexpr int kMinFramesPerLane = 120;    // a lane is kept at least this long unless blocked
constexpr int kMaxFramesPerLane = 420;
constexpr float kCastRadius = 1.1f;
constexpr float kCastHeight = 1.3f;       // above the road: the sphere clears the asphalt and curbs
constexpr float kRowReachX = 6.2f;        // the farthest the van goes sideways for a row: wheels on the asphalt
constexpr float kRowNearestX = 5.0f;      // peeps nearer the centre line stand in the lanes, not in a row
constexpr float kRowMinAhead = 4.0f;      // a row nearer than this is not chased any more (units)
constexpr float kRowWidest = 10.0f;       // peeps farther from the centre line are not in a row

PlayerController* currentVan() {
    GameManager* hub = GameManager::Instance();
    return hub ? hub->playerController.get() : nullptr;
}

/// Every layer except the road's and the van's own (by the names the build list gives them).
engine::LayerMask obstacleLayers() {
    engine::LayerMask mask = engine::LayerMask::all();
    if (auto* content = engine::Engine::current().subsystem<engine::ContentLibrary>()) {
        for (const char* name : {"Road", "Player"})
            if (int layer = content->layerByName(name); layer >= 0) mask.bits &= ~(1u << layer);
    }
    return mask;
}
}  // namespace

Autopilot::Autopilot(uint64_t seed, int screenWidth) : random_(seed), width_(screenWidth) {}

engine::PointerSample Autopilot::sample() {
    engine::PointerSample s;
    PlayerController* van = currentVan();
    if (!van || !van->rb) {
        // No van (between scenes, or before it has started): the finger is up and waits again.
        held_ = false;
        framesWaited_ = 0;
        van_ = nullptr;
        return s;
    }
    if (van_ != van) {
        van_ = van;
        vanStarted_ = false;
        held_ = false;
        framesWaited_ = 0;
        laneSign_ = random_.range(0, 2) == 0 ? -1.0f : 1.0f;
        framesToLaneChange_ = random_.range(kMinFramesPerLane, kMaxFramesPerLane);
    }
    if (!vanStarted_ && ++framesWaited_ < kPressDelayFrames) return s;

    s.pressed = !held_;
    held_ = true;
    vanStarted_ = true;
    s.held = true;
    chooseLane(*van);
    chooseRow(*van);
    s.x = steerTowardLane(*van);
    return s;
}

bool Autopilot::levelFinished() const {
    GameManager* hub = GameManager::Instance();
    PlayerController* van = currentVan();
    if (!hub || !hub->storeSpawned || !van || !vanStarted_) return false;
    if (!van->move) return true;  // parked
    RoadGeneratorDynamic* road = hub->roadGenerator.get();
    return road && van->transform().position().z >= road->newSpawnPos.z;
}

float Autopilot::steerTowardLane(const PlayerController& van) {
    const engine::Vec3 position = van.transform().position();
    const engine::Vec3 velocity = van.rb->velocity();
    const float h = static_cast<float>(width_ / 2);
    // The van's steering adds sideForce * turnSpeedMult * steering each step on top of a sideways
    // speed damped by sideDamping: ask for the steering that brings the wanted sideways speed.
    const float wanted = std::clamp(kSteerGain * (targetX() - position.x), -kMaxSideSpeed, kMaxSideSpeed);
    const float gain = van.sideForce * engine::inverseLerp(0, van.maxSpeed, velocity.z);
    float steering = 0;
    if (gain > 1e-4f) steering = (wanted - van.sideDamping * velocity.x) / gain;
    steering = std::clamp(steering, -0.5f, 0.5f);
    // Steering value s comes from the pointer as s = x / h - 1 (see PlayerController).
    return (steering + 1) * h;
}

bool Autopilot::laneBlocked(float laneX, const PlayerController& van) const {
    const engine::Vec3 position = van.transform().position();
    const engine::Vec3 origin(laneX, position.y + kCastHeight, position.z + 3.0f);
    engine::RaycastHit hit;
    return engine::sphereCast(origin, kCastRadius, engine::Vec3(0, 0, 1), hit, kLookAhead, obstacleLayers());
}

void Autopilot::chooseLane(const PlayerController& van) {
    const float here = targetLaneX();
    if (laneBlocked(here, van)) {
        if (!laneBlocked(-here, van)) {
            laneSign_ = -laneSign_;
            framesToLaneChange_ = random_.range(kMinFramesPerLane, kMaxFramesPerLane);
        }
        return;
    }
    if (--framesToLaneChange_ > 0) return;
    framesToLaneChange_ = random_.range(kMinFramesPerLane, kMaxFramesPerLane);
    if (random_.range(0, 2) == 0 && !laneBlocked(-here, van)) laneSign_ = -laneSign_;
}

void Autopilot::chooseRow(const PlayerController& van) {
    hasRow_ = false;
    GameManager* hub = GameManager::Instance();
    const PeepManager* peeps = hub ? hub->peepManager.get() : nullptr;
    if (!goForRows || !peeps) return;
    const engine::Vec3 position = van.transform().position();
    // The nearest row peep ahead that still stands by the road.
    const Peep* nearest = nullptr;
    float nearestAhead = kRowLookAhead;
    for (const engine::Ref<Peep>& ref : peeps->peepList) {
        const Peep* peep = ref.get();
        if (!peep || peep->gameObject().isDestroying() || peep->rampPeep) continue;
        const engine::Vec3 p = peep->transform().position();
        const float ahead = p.z - position.z;
        if (ahead < kRowMinAhead || ahead > nearestAhead || std::abs(p.x) > kRowWidest ||
            std::abs(p.x) < kRowNearestX)
            continue;
        nearest = peep;
        nearestAhead = ahead;
    }
    if (!nearest) return;
    const float x = std::clamp(nearest->transform().position().x, -kRowReachX, kRowReachX);
    // Safe: nothing solid along the way at the row's side (the lane check looks 30 ahead of the van).
    if (laneBlocked(x, van) || laneBlocked((x + position.x) / 2, van)) return;
    hasRow_ = true;
    rowX_ = x;
}

}  // namespace app

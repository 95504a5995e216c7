#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/physics/Queries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiCanvas.h"
#include "game/GameManager.h"
#include "hud/UI_Manager.h"
#include "rewind/TimeManager.h"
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

PlayerController* currentVan() {
    GameManager* hub = GameManager::Instance();
    return hub ? hub->playerController.get() : nullptr;
}

/// Every layer except the road's, the van's own and the cars' (the dodger watches those), by the
/// names the build list gives them.
engine::LayerMask obstacleLayers() {
    engine::LayerMask mask = engine::LayerMask::all();
    if (auto* content = engine::Engine::current().subsystem<engine::ContentLibrary>()) {
        for (const char* name : {"Road", "Player", "Car"})
            if (int layer = content->layerByName(name); layer >= 0) mask.bits &= ~(1u << layer);
    }
    return mask;
}
}  // namespace

Autopilot::Autopilot(uint64_t seed, int screenWidth) : random_(seed), width_(screenWidth) {}

std::optional<engine::PointerSample> Autopilot::tapNextButton() {
    GameManager* hub = GameManager::Instance();
    UI_Manager* hud = hub ? hub->uiManager.get() : nullptr;
    engine::GameObject* next = hud ? hud->nextButton.get() : nullptr;
    engine::Button* button = next ? next->getComponent<engine::Button>() : nullptr;
    const engine::UiCanvas* canvas = engine::UiCanvas::of(engine::Engine::current());
    if (!button || !canvas || !button->canBePressed()) return std::nullopt;
    if (framesToNextTap_ > 0) {
        --framesToNextTap_;
        return engine::PointerSample{};
    }
    framesToNextTap_ = kTapRetryFrames;
    held_ = false;
    // Down and up within one frame, on the button's centre: a tap.
    const engine::Vec2 centre = button->screenRect(canvas->screen()).center();
    engine::PointerSample tap;
    tap.pressed = true;
    tap.x = centre.x;
    tap.y = centre.y;
    return tap;
}

engine::PointerSample Autopilot::sample() {
    if (auto tap = tapNextButton()) return *tap;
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
        targetX_ = targetLaneX();
        framesToTrafficLook_ = 0;
        dodger_ = CarDodger();
        dodger_.findTurners();
    }
    if (!vanStarted_ && ++framesWaited_ < kPressDelayFrames) return s;
    if (liftForRewindTap()) {
        held_ = false;
        return s;
    }

    s.pressed = !held_;
    held_ = true;
    vanStarted_ = true;
    s.held = true;
    // The looks ahead (physics queries) come every few frames, the steering every frame.
    const bool look = --framesToTrafficLook_ <= 0;
    if (look) framesToTrafficLook_ = kTrafficLookFrames;
    chooseLane(*van, look);
    if (look) dodgeTraffic(*van);
    s.x = steerTowardLane(*van);
    return s;
}

bool Autopilot::levelFinished() const {
    GameManager* hub = GameManager::Instance();
    PlayerController* van = currentVan();
    if (van && vanStarted_ && van->crashCounts.wrecked) return true;  // only a restart is left
    if (!hub || !hub->storeSpawned || !van || !vanStarted_) return false;
    if (!van->move) return true;  // parked
    RoadGeneratorDynamic* road = hub->roadGenerator.get();
    return road && van->transform().position().z >= road->newSpawnPos.z;
}

bool Autopilot::liftForRewindTap() {
    GameManager* hub = GameManager::Instance();
    const TimeManager* time = hub ? hub->timeManager.get() : nullptr;
    if (!time || !time->rewindStarted) {
        playbackStart_ = -1;
        tapped_ = false;
        return false;
    }
    const double now = time->engine().time().time();
    if (playbackStart_ < 0) playbackStart_ = now;
    if (tapped_ || now - playbackStart_ < kRewindTapSeconds) return false;
    // Up for one frame, so that the next frame's press is the tap that ends the playback.
    tapped_ = true;
    return true;
}

float Autopilot::steerTowardLane(const PlayerController& van) {
    const engine::Vec3 position = van.transform().position();
    const engine::Vec3 velocity = van.rb->velocity();
    const float h = static_cast<float>(width_ / 2);
    // The van's steering adds sideForce * turnSpeedMult * steering each step on top of a sideways
    // speed damped by sideDamping: ask for the steering that brings the wanted sideways speed.
    const float wanted = std::clamp(kSteerGain * (targetX_ - position.x), -kMaxSideSpeed, kMaxSideSpeed);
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

void Autopilot::dodgeTraffic(const PlayerController& van) {
    dodger_.look(van, engine::Engine::current().time().time());

    const float lane = targetLaneX();
    if (dodger_.outlook(lane).clear() && !dodger_.rivalSeen()) {
        targetX_ = lane;
        return;
    }
    // Weigh the places across the road: no car met (or met latest) first, then a rival met safely,
    // then the least steering away from the present aim and from the lane. Where no place keeps the
    // full room around the cars, the room is made smaller: a narrow gap between two cars is still a
    // way through.
    auto score = [&](float x, const CarDodger::Outlook& o) {
        float s = o.clear() ? 100.0f : 30.0f * o.contact;
        if (o.rivalSafely()) s += 20.0f - 4.0f * o.rival;
        return s - 1.0f * std::abs(x - targetX_) - 0.5f * std::abs(x - lane);
    };
    float best = lane;
    for (float margin : {1.0f, 0.5f, 0.0f}) {
        float bestScore = -1e9f;
        bool anyClear = false;
        for (float x = -kDodgeLimitX; x <= kDodgeLimitX + 1e-3f; x += kDodgeStepX) {
            CarDodger::Outlook o = dodger_.outlook(x, margin);
            // A place met too soon may still be the way through when the van weaves on from there
            // (the way is the same up to the weave: a touch before it stays).
            if (!o.clear() && o.contact > kWeaveSeconds - CarDodger::kStep)
                for (float then : {-4.0f, -2.0f, 0.0f, 2.0f, 4.0f}) {
                    const CarDodger::Outlook w = dodger_.outlook(x, margin, then, kWeaveSeconds);
                    if (w.contact > o.contact) o = w;
                }
            anyClear = anyClear || o.clear();
            const float s = score(x, o);
            if (s > bestScore) best = x, bestScore = s;
        }
        if (anyClear) break;
    }
    targetX_ = best;
    // Dodged into the other lane: keep to it from now on.
    if (std::abs(best) >= 0.5f * kLaneX && (best > 0) != (laneSign_ > 0)) {
        laneSign_ = -laneSign_;
        framesToLaneChange_ = random_.range(kMinFramesPerLane, kMaxFramesPerLane);
    }
}

void Autopilot::chooseLane(const PlayerController& van, bool look) {
    const float here = targetLaneX();
    if (look && laneBlocked(here, van)) {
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

}  // namespace app

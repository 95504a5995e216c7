/*
 * Drives one traffic car, partly each frame and partly in a routine. Once Initialize has run,
 * OnFrame moves the car along its forward while SpeedCheck looks ahead and changes speed and x
 * through tweens. Sway, lane move and turn animate the same transform, so braking, changing lanes
 * and turning first kill its tweens; the sway is started again after the first two but not after a
 * turn.
 */
#include "traffic/Traffic.h"

#include "engine/physics/Collider.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Queries.h"
#include "engine/tween/TweenManager.h"
#include "game/GameManager.h"
#include "rewind/TimeBody.h"
#include "traffic/TrafficManager.h"

namespace {
/// The level's traffic manager; none while the hub is gone too (the program's end).
TrafficManager* manager() {
    GameManager* live = GameManager::Instance();
    return live ? live->trafficManager.get() : nullptr;
}

/// The root of the car a collider belongs to: its parent's parent (nullptr when it has none).
const engine::Transform* carRootOf(const engine::Collider& c) {
    const engine::Transform* parent = c.transform().parent();
    return parent ? parent->parent() : nullptr;
}
}  // namespace

void Traffic::OnFrame() {
    if (initialized) {
        engine::Transform& t = transform();
        t.setPosition(t.position() + t.forward() * (speed * time().deltaTime()));
    }
    // Runs for waiting cars too, so the origin is already in place at the first look.
    if (!speedAligned) {
        const engine::Vec3 p = transform().position();
        rayOffset = engine::Vec3(p.x, kLookHeight, p.z);
    }
}

void Traffic::OnDestroy() {
    if (TrafficManager* traffic = manager()) traffic->Forget(*this);
}

void Traffic::Initialize() {
    timebody = gameObject().getComponent<TimeBody>();
    initialized = true;
    startRoutine(SpeedCheck());
    StartWiggle();
}

void Traffic::StartWiggle() {
    engine::Random& rng = random();
    const float x = transform().position().x;
    const float target = rng.range(x - 1, x + 1);
    const float duration = rng.range(1.0f, 4.0f);
    // From x = 4, a target of 4.6 and 3 s take the car to 4.6 in 3 s and back in 3 more. The loop
    // has no end of its own; killTweens ends it.
    tweenLocalMoveX(transform(), target, duration)
        .ease(engine::Ease::InOutSine)
        .loops(-1, engine::LoopType::Yoyo);
}

// A collider without a grandparent has a null root and so counts as another car.
bool Traffic::OtherCar(const engine::Collider& c) const { return carRootOf(c) != &transform(); }

bool Traffic::CheckNearbyCars() const {
    for (const engine::Collider* c : engine::overlapSphere(transform().position(), kNearbyRadius, carLayer))
        if (OtherCar(*c)) return true;
    return false;
}

Traffic* Traffic::CarAhead() const {
    engine::RaycastHit hit;
    // Only the first hit is judged: if it is this car's own collider or has no "Car" parent, the
    // look finds nothing, whatever lies beyond.
    if (!engine::sphereCast(rayOffset, kLookRadius, transform().forward(), hit, kLookDistance, carLayer)) return nullptr;
    const engine::Transform* model = hit.collider->transform().parent();
    if (!model || !model->gameObject().compareTag("Car") || !OtherCar(*hit.collider)) return nullptr;
    return hit.collider->gameObject().getComponentInParent<Traffic>();
}

bool Traffic::LaneAheadTaken() const {
    engine::RaycastHit hit;
    return engine::sphereCast(rayOffset, kLookRadius, transform().forward(), hit, kLookDistance, carLayer);
}

// The flag is cleared again before the loop tests it, so braking does not end the looks. The car
// ahead is looked up anew in each pass and not used after a wait, since it may be destroyed
// meanwhile.
engine::Routine Traffic::SpeedCheck() {
    while (!speedAligned) {
        co_await engine::seconds(kLookInterval);
        if (const TimeBody* body = timebody.get(); body && body->isPaused) continue;
        Traffic* ahead = CarAhead();
        if (!ahead) continue;

        if (speed > ahead->speed) {
            // Brake to the car ahead's speed; the tween lands on it exactly, so the next look finds
            // the two speeds equal and offers the lane change.
            killTweens(transform());
            tweenFloat([this] { return speed; }, [this](float v) { speed = v; }, ahead->speed, kBrakeSeconds)
                .ease(engine::Ease::OutSine);
            speedAligned = true;
            if (TrafficManager* traffic = manager()) ++traffic->counts.brakes;
            StartWiggle();
            co_await engine::seconds(kBrakeSeconds);
            speedAligned = false;
        } else if (speed == ahead->speed) {
            engine::Random& rng = random();
            // A chance of 5 passes when the draw is below 5, about one look in twenty; 0 never
            // passes.
            if (!(laneChangeChance > rng.range(0.0f, 100.0f))) continue;
            const engine::Vec3 p = transform().position();
            // From x = 4 the test is centred on x = -4 at the same z, and a single car collider
            // there puts the change off to a later look.
            if (!engine::overlapSphere(engine::Vec3(-p.x, p.y, p.z), kNearbyRadius, carLayer).empty()) continue;
            const float randomTime = rng.range(2.0f, 5.0f);
            killTweens(transform());
            tweenMoveX(transform(), -p.x, randomTime).ease(engine::Ease::InOutSine);
            if (TrafficManager* traffic = manager()) ++traffic->counts.laneChanges;
            // Ten checks spread over the move: for 3 s, one every 0.3 s. A stopped move still
            // waits out the remaining steps before the sway returns.
            for (int i = 0; i < 10; ++i) {
                // Another car close by: the move stops where it is.
                if (CheckNearbyCars()) killTweens(transform());
                co_await engine::seconds(randomTime / 10);
            }
            StartWiggle();
            if (!LaneAheadTaken()) {
                const float faster = speed + rng.range(5.0f, 10.0f);
                tweenFloat([this] { return speed; }, [this](float v) { speed = v; }, faster, 0.25f)
                    .ease(engine::Ease::InOutSine);
            }
        }
        // A faster car ahead: nothing to do.
    }
}

void Traffic::FinishTurn() {
    // The routine must stop as well as the tweens: a lane change in progress would otherwise start
    // the sway again and pull on x while the car drives off sideways.
    stopAllRoutines();
    killTweens(transform());
    const float side = transform().position().x >= 0 ? 1.0f : -1.0f;
    tweenLocalRotate(transform(), engine::Vec3(0, side * 90, 0), 1.0f);
    if (!turned_) {
        turned_ = true;
        if (TrafficManager* traffic = manager()) ++traffic->counts.turns;
    }
}

void Traffic::Explode() {
    if (isDestroying()) return;  // already going: one effect per car
    const engine::Vec3 p = transform().position();
    if (!explosionFX.empty()) instantiate(explosionFX, engine::Vec3(p.x, kExplosionHeight, p.z), engine::identityRotation());
    if (TrafficManager* traffic = manager()) ++traffic->counts.explosions;
    // OnDestroy then takes the car off the manager's list.
    destroy(gameObject());
}

#include "app/CarDodger.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Queries.h"
#include "engine/physics/Rigidbody.h"
#include "traffic/CarTurner.h"
#include "traffic/Traffic.h"
#include "vehicle/PlayerController.h"

namespace app {

namespace {
using engine::Vec3;

constexpr float kScanAhead = 45;   // the scan sphere's centre ahead of the van
constexpr float kScanRadius = 60;  // from 15 behind the van to 105 ahead

/// The world box around a collider (its shape's corners through its transform).
void worldBox(const engine::Collider& c, Vec3& lo, Vec3& hi) {
    const engine::ColliderShape s = c.shape();
    Vec3 half = s.size * 0.5f;
    if (s.kind == engine::ColliderShape::Kind::Sphere) half = Vec3(s.radius);
    if (s.kind == engine::ColliderShape::Kind::Capsule) {
        half = Vec3(s.radius);
        half[s.direction] = std::max(s.height * 0.5f, s.radius);
    }
    const float inf = std::numeric_limits<float>::infinity();
    lo = Vec3(inf);
    hi = Vec3(-inf);
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f, (corner & 4) ? 1.f : -1.f);
        const Vec3 w = c.transform().transformPoint(s.center + sign * half);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
}

/// The car's model carries a "RivalCar" collider that is still switched on.
bool isRival(const engine::Transform* model) {
    if (!model) return false;
    for (const engine::Transform* part : model->children()) {
        if (!part->gameObject().compareTag("RivalCar")) continue;
        const auto* c = part->gameObject().getComponent<engine::Collider>();
        if (c && c->isLive()) return true;
    }
    return false;
}

int carLayer() {
    auto* content = engine::Engine::current().subsystem<engine::ContentLibrary>();
    return content ? content->layerByName("Car") : -1;
}
}  // namespace

void CarDodger::findTurners() {
    turners_.clear();
    for (engine::GameObject* root : engine::Engine::current().rootObjects()) {
        std::vector<CarTurner*> found;
        root->getComponentsInChildren(found);
        for (const CarTurner* turner : found) {
            std::vector<engine::Collider*> volumes;
            turner->gameObject().getComponents(volumes);
            for (const engine::Collider* c : volumes) {
                Turner t;
                worldBox(*c, t.lo, t.hi);
                turners_.push_back(t);
            }
        }
    }
}

void CarDodger::planTurn(Car& car, const Vec3& forward, float rootX) const {
    car.radius = std::sqrt(car.half.x * car.half.x + car.half.z * car.half.z);
    if (std::abs(forward.x) > 0.98f) return;  // turned already: it drives off sideways as measured
    if (std::abs(forward.x) > 0.02f) {        // turning now
        car.turnAt = 0;
        car.turnSide = forward.x > 0 ? 1.0f : -1.0f;
        return;
    }
    if (car.velocity.z <= 0.1f) return;
    for (const Turner& t : turners_) {
        if (car.centre.x + car.half.x < t.lo.x || car.centre.x - car.half.x > t.hi.x) continue;
        if (car.centre.z - car.half.z > t.hi.z) continue;  // passed it
        const float when = std::max(0.0f, (t.lo.z - (car.centre.z + car.half.z)) / car.velocity.z);
        if (when >= kHorizon || (car.turnAt >= 0 && when >= car.turnAt)) continue;
        car.turnAt = when;
        car.turnSide = rootX >= 0 ? 1.0f : -1.0f;  // the side its turn takes (x >= 0: +x)
    }
}

void CarDodger::look(const PlayerController& van, double time) {
    vanPosition_ = van.transform().position();
    vanVelocity_ = van.rb ? van.rb->velocity() : Vec3(0);
    maxSpeed_ = van.maxSpeed;
    acceleration_ = van.move ? van.acceleration : 0.0f;

    std::vector<Seen> seen;
    seen.reserve(cars_.size());
    cars_.clear();
    const int layer = carLayer();
    if (layer >= 0) {
        for (engine::Collider* c : engine::overlapSphere(vanPosition_ + Vec3(0, 0, kScanAhead), kScanRadius,
                                                         engine::LayerMask::only(layer))) {
            const engine::Transform* model = c->transform().parent();
            const engine::Transform* root = model && model->parent() ? model->parent() : &c->transform();
            Vec3 lo, hi;
            worldBox(*c, lo, hi);
            auto it = std::find_if(cars_.begin(), cars_.end(),
                                   [&](const Car& car) { return car.root == root->lifeId(); });
            if (it != cars_.end()) {
                // One more collider of a car already seen: the box grows around it.
                Vec3 carLo = glm::min(it->centre - it->half, lo), carHi = glm::max(it->centre + it->half, hi);
                it->centre = (carLo + carHi) * 0.5f;
                it->half = (carHi - carLo) * 0.5f;
                continue;
            }
            Car car;
            car.root = root->lifeId();
            car.centre = (lo + hi) * 0.5f;
            car.half = (hi - lo) * 0.5f;
            car.rival = isRival(model);
            const Vec3 position = root->position();
            auto before = std::find_if(lastSeen_.begin(), lastSeen_.end(),
                                       [&](const Seen& s) { return s.root == car.root; });
            if (before != lastSeen_.end() && time > lastLook_) {
                car.velocity = (position - before->position) / static_cast<float>(time - lastLook_);
            }
            if (const auto* traffic = root->gameObject().getComponent<Traffic>();
                traffic && traffic->initialized && traffic->isLive()) {
                car.speed = traffic->speed;
                if (before == lastSeen_.end() || time <= lastLook_) car.velocity = root->forward() * traffic->speed;
            }
            cars_.push_back(car);
            seen.push_back({car.root, position});
        }
        // The boxes are complete: which cars turn off, and when, and which may change lanes.
        for (Car& car : cars_) {
            const auto* root = static_cast<const engine::Transform*>(engine::Object::find(car.root));
            if (root) planTurn(car, root->forward(), root->position().x);
        }
        findFollowers();
    }
    lastSeen_ = std::move(seen);
    lastLook_ = time;
    preparedMargin_ = -1;
}

void CarDodger::findFollowers() {
    for (Car& car : cars_) {
        if (car.speed < 0 || car.turnAt >= 0) continue;
        for (const Car& ahead : cars_) {
            if (&ahead == &car || ahead.speed != car.speed) continue;  // equal speeds, exactly, as the car sees them
            const float gap = (ahead.centre.z - ahead.half.z) - (car.centre.z + car.half.z);
            if (gap < 0 || gap > Traffic::kLookDistance) continue;
            if (std::abs(ahead.centre.x - car.centre.x) > Traffic::kLookRadius + ahead.half.x) continue;
            car.mayChangeLane = true;
            break;
        }
    }
}

void CarDodger::boxAt(const Car& car, float t, float margin, float& cx, float& cz, float& hx, float& hz) const {
    if (car.turnAt < 0 || t < car.turnAt) {
        cx = car.centre.x + car.velocity.x * t;
        cz = car.centre.z + car.velocity.z * t;
        hx = car.half.x;
        hz = car.half.z;
        if (car.mayChangeLane && t > Traffic::kLookInterval) {
            // The quickest lane move: toward -x along a sine in-out, from its next look on.
            const float into = std::min(t - Traffic::kLookInterval, kQuickestLaneChange);
            // Only while the full room is kept: it is a likelihood, not a certainty.
            const float way = (margin >= 1 ? 1.0f : 0.0f) * std::abs(car.centre.x) * (1 - std::cos(3.14159265f * into / kQuickestLaneChange));
            const float to = cx - (car.centre.x > 0 ? way : -way);
            hx += 0.5f * way;
            cx = 0.5f * (cx + to);
        }
        return;
    }
    // From where the turn starts: its corners sweep a circle of `radius` about its centre, which
    // goes on forward and then off to its side.
    const float startX = car.centre.x + car.velocity.x * car.turnAt;
    const float startZ = car.centre.z + car.velocity.z * car.turnAt;
    const float speed = glm::length(car.velocity);
    const float into = t - car.turnAt;
    const float sideways = speed * std::max(0.0f, into - 0.5f * kTurnSeconds);
    const float forward = 0.7f * speed * std::min(into, kTurnSeconds);
    const float inner = startX - car.turnSide * car.radius;
    const float outer = startX + car.turnSide * (car.radius + sideways);
    cx = 0.5f * (inner + outer);
    hx = 0.5f * std::abs(outer - inner);
    cz = startZ + 0.5f * forward;
    hz = car.radius + 0.5f * forward;
}

void CarDodger::prepare(float margin) const {
    const int steps = static_cast<int>(std::lround(kHorizon / kStep));
    crossings_.assign(static_cast<size_t>(steps) + 1, {});
    crossingSteps_ = 0;
    float z = vanPosition_.z;
    float speed = vanVelocity_.z;
    for (int k = 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) * kStep;
        if (k > 0) {
            speed = std::min(speed + acceleration_ * kStep, std::max(speed, maxSpeed_));
            z += speed * kStep;
        }
        // The further ahead, the less sure where a car will be.
        const float marginX = 0.05f + margin * (0.3f + 0.25f * t);
        const float marginZ = 0.2f + margin * (0.8f + 0.2f * t);
        for (const Car& car : cars_) {
            float cx, cz, hx, hz;
            boxAt(car, t, margin, cx, cz, hx, hz);
            if (std::abs(z - cz) >= kVanHalfLength + hz + marginZ) continue;
            crossings_[static_cast<size_t>(k)].push_back({cx, kVanHalfWidth + hx + marginX, car.rival});
            crossingSteps_ = static_cast<size_t>(k) + 1;
        }
    }
    preparedMargin_ = margin;
}

CarDodger::Outlook CarDodger::outlook(float firstX, float margin, float thenX, float switchAt) const {
    if (margin != preparedMargin_) prepare(margin);
    Outlook o;
    float x = vanPosition_.x;
    float vx = vanVelocity_.x;
    // The van's steering grows with its forward speed: at low speed it slides slowly.
    const float scale = std::clamp(vanVelocity_.z / std::max(maxSpeed_, 1.0f), 0.2f, 1.0f);
    const float sideSpeed = kMaxSideSpeed * scale;
    const float sideAccel = kSideAccel * scale * kStep;
    // Past the last step with a crossing nothing more can be met.
    for (size_t k = 0; k < crossingSteps_; ++k) {
        if (k > 0) {
            const float targetX = static_cast<float>(k) * kStep < switchAt ? firstX : thenX;
            const float wanted = std::clamp(kSteerRate * (targetX - x), -sideSpeed, sideSpeed);
            vx += std::clamp(wanted - vx, -sideAccel, sideAccel);
            x += vx * kStep;
        }
        if (crossings_[k].empty()) continue;  // no car there then: nothing to measure against
        // The van turns its nose with its sideways speed (2 degrees per unit per second): its
        // corners then reach further out than its half width.
        const float yaw = glm::radians(2.0f * std::abs(vx));
        const float turned = kVanHalfLength * std::sin(yaw) - kVanHalfWidth * (1 - std::cos(yaw));
        for (const Crossing& c : crossings_[k]) {
            const float gap = std::abs(x - c.cx) - c.reach - turned;
            if (gap >= 0) continue;
            const float t = static_cast<float>(k) * kStep;
            if (c.rival) {
                o.rival = std::min(o.rival, t);
                continue;
            }
            o.contact = t;
            return o;
        }
    }
    return o;
}

bool CarDodger::rivalSeen() const {
    return std::any_of(cars_.begin(), cars_.end(), [](const Car& c) { return c.rival; });
}

}  // namespace app

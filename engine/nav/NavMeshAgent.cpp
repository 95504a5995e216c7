/*
 * Holds an agent's settings and requests, which the navigation system carries out. Commands only
 * record what is wanted, in status_, destinationAsked_ and paramsDirty_, and the system picks it
 * up in a physics step. The agent is registered with the system from onLive() to onUnlive().
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

// The ranges for speed, acceleration, radius and stoppingDistance match those the setters enforce,
// so change both together.
void NavMeshAgent::describe(Fields<NavMeshAgent>& f) {
    f.field("speed", &NavMeshAgent::speed_, Range{0, kMaxSpeed});
    f.field("acceleration", &NavMeshAgent::acceleration_, Range{0, 1000});
    f.field("radius", &NavMeshAgent::radius_, Range{0.05, kMaxRadius});
    f.field("height", &NavMeshAgent::height_, Range{0.1, 10});
    f.field("stoppingDistance", &NavMeshAgent::stoppingDistance_, Range{0, 100});
    f.field("baseOffset", &NavMeshAgent::baseOffset_, Range{-100, 100});
    f.field("updateRotation", &NavMeshAgent::updateRotation_);
}

NavMeshAgent::~NavMeshAgent() {
    // onUnlive() clears system_, so this removes the agent only if it is destroyed while still
    // registered.
    if (system_) system_->removeAgent(*this);
}

void NavMeshAgent::onLive() {
    system_ = &NavMeshSystem::install(engine());
    system_->addAgent(*this);
}

void NavMeshAgent::onUnlive() {
    if (system_) system_->removeAgent(*this);
    system_ = nullptr;
    status_ = NavPathStatus::None;
    destinationAsked_ = false;
    arrived_ = false;
}

void NavMeshAgent::setDestination(const Vec3& target) {
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        logWarn("navigation: agent '{}': destination ({}, {}, {}) refused", name(), target.x, target.y, target.z);
        return;
    }
    // The old walk isn't touched here; Pending together with destinationAsked_ leaves the switch
    // to the system's step.
    destination_ = target;
    status_ = NavPathStatus::Pending;
    destinationAsked_ = true;
    arrived_ = false;
}

void NavMeshAgent::resetPath() {
    status_ = NavPathStatus::None;
    destinationAsked_ = true;  // the next step takes the crowd's target away
    arrived_ = false;
}

void NavMeshAgent::setStopped(bool stopped) {
    // Setting the same value again returns early and so doesn't mark the parameters dirty.
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    paramsDirty_ = true;
}

namespace {
// Both bounds are included; NaN and infinities fail, so a refused value leaves the setting as it
// was.
bool inRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }
}  // namespace

void NavMeshAgent::setSpeed(float s) {
    if (!inRange(s, 0, kMaxSpeed)) return logWarn("navigation: agent '{}': speed {} refused (0 to {})", name(), s, kMaxSpeed);
    speed_ = s;
    paramsDirty_ = true;
}

void NavMeshAgent::setAcceleration(float a) {
    if (!inRange(a, 0, 1000)) return logWarn("navigation: agent '{}': acceleration {} refused (0 to 1000)", name(), a);
    acceleration_ = a;
    paramsDirty_ = true;
}

void NavMeshAgent::setRadius(float r) {
    if (!inRange(r, 0.05f, kMaxRadius))
        return logWarn("navigation: agent '{}': radius {} refused (0.05 to {})", name(), r, kMaxRadius);
    radius_ = r;
    paramsDirty_ = true;
}

void NavMeshAgent::setStoppingDistance(float d) {
    if (!inRange(d, 0, 100)) return logWarn("navigation: agent '{}': stopping distance {} refused (0 to 100)", name(), d);
    stoppingDistance_ = d;
}

float NavMeshAgent::remainingDistance() const {
    // 0 is also returned outside the crowd, so it doesn't prove arrival; hasArrived() tells that.
    if (status_ == NavPathStatus::None || status_ == NavPathStatus::Invalid || crowdIndex_ < 0) return 0;
    return glm::distance(onMesh_, target_);
}

}  // namespace engine

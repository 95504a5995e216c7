// The agents in the crowd: joining it where they stand, taking destinations, their parameters, and
// what a crowd step did to them.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/detail/NavState.h"

namespace engine {

namespace {

// Below this top speed (units per second) an agent counts as standing: Detour is never given a top
// speed of 0, and such an agent is held still instead.
constexpr float kStandingSpeed = 1e-3f;
// An agent turns to face where it walks once it walks faster than this (units per second).
constexpr float kTurnSpeed = 0.05f;

dtCrowdAgentParams paramsOf(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = a.radius();
    p.height = a.height();
    p.maxAcceleration = a.acceleration();
    p.maxSpeed = std::max(a.speed(), kStandingSpeed);
    // Both ranges grow with the agent: a radius of 0.3 looks 3.6 units around for collisions and 9
    // units along the path for shortcuts.
    p.collisionQueryRange = a.radius() * 12;
    p.pathOptimizationRange = a.radius() * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    // Filter 0 is the one NavState::resetMesh sets up to accept walkable polygons.
    p.queryFilterType = 0;
    return p;
}

bool holdsStill(const NavMeshAgent& a) { return a.isStopped() || a.speed() < kStandingSpeed; }

// Asking for a velocity replaces the agent's move target, leaving its target state at
// DT_CROWDAGENT_TARGET_VELOCITY; syncParameters looks for that state to know that a walk has to be
// asked for again. The velocities are zeroed as well, so the agent stops at once instead of
// braking.
void holdStill(dtCrowd& crowd, int index) {
    const float zero[3] = {0, 0, 0};
    crowd.requestMoveVelocity(index, zero);
    dtCrowdAgent* ag = crowd.getEditableAgent(index);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
}

Vec3 vec(const float* v) { return Vec3(v[0], v[1], v[2]); }

}  // namespace

// Only lists the agent, once however often it is added; settleAgents finds it a place in the
// crowd. Clearing placeFailed_ lets that happen at the next pass, and lets a failure be logged
// anew.
void NavMeshSystem::addAgent(NavMeshAgent& a) {
    nav_detail::NavState& st = *state_;
    if (std::find(st.agents.begin(), st.agents.end(), &a) == st.agents.end()) st.agents.push_back(&a);
    a.placeFailed_ = false;
    a.paramsDirty_ = true;
}

void NavMeshSystem::removeAgent(NavMeshAgent& a) {
    leaveCrowd(a);
    std::erase(state_->agents, &a);
}

// An index below 0 means "not in the crowd", so a second call removes nothing. The status and
// destination are kept, which is what lets settleAgents resume the walk after placing the agent
// again.
void NavMeshSystem::leaveCrowd(NavMeshAgent& a) {
    nav_detail::NavState& st = *state_;
    if (a.crowdIndex_ >= 0 && st.crowd) st.crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    a.velocity_ = Vec3(0);
}

void NavMeshSystem::settleAgents() {
    nav_detail::NavState& st = *state_;
    if (!st.crowd) return;
    for (NavMeshAgent* a : st.agents) {
        // placeAgent and readBack store the transform's version after their own writes, so a
        // different one here means that something else moved the object.
        if (a->crowdIndex_ >= 0 && a->transform().version() != a->poseVersion_) {
            // Moved by hand: the agent goes where it was put, on the same destination.
            leaveCrowd(*a);
            if (a->status_ != NavPathStatus::None) a->destinationAsked_ = true;
            a->placeFailed_ = false;
        }
        if (a->crowdIndex_ < 0) {
            // After a failure another search is worth making only when the mesh was cut anew or
            // the object moved; until then the agent is skipped.
            const bool retry = !a->placeFailed_ || a->meshVersionTried_ != st.meshVersion ||
                               a->transform().version() != a->poseVersion_;
            if (!retry) continue;
            placeAgent(*a);
            if (a->crowdIndex_ < 0) continue;
        }
        // Parameters go first: syncParameters may raise destinationAsked_, which the next line
        // then serves in the same pass.
        if (a->paramsDirty_) syncParameters(*a);
        if (a->destinationAsked_) takeDestination(*a);
    }
}

void NavMeshSystem::placeAgent(NavMeshAgent& a) {
    nav_detail::NavState& st = *state_;
    // The search starts at the agent's foot: an object at height 3 with a base offset of 1 looks
    // for the mesh at height 2.
    const Vec3 at = a.transform().position() - Vec3(0, a.baseOffset(), 0);
    const bool loggedBefore = a.placeFailed_;
    // Failure is assumed up front, so each early return below leaves a record of the mesh and pose
    // that were tried. Only reaching the end clears it.
    a.placeFailed_ = true;
    a.meshVersionTried_ = st.meshVersion;
    a.poseVersion_ = a.transform().version();
    // None means that no destination is held and has to survive a failed placement; any other
    // status shows Invalid until the path is asked for again.
    if (a.status_ != NavPathStatus::None) a.status_ = NavPathStatus::Invalid;

    if (st.polygonCount() == 0) {
        if (!loggedBefore)
            logWarn("navigation: agent '{}' has no navigation mesh to walk on (no ground is marked walkable with "
                    "NavSurface, or it gives no walkable area): it stands still",
                    a.name());
        return;
    }
    dtPolyRef ref = 0;
    Vec3 onMesh;
    if (!st.nearest(at, NavMeshAgent::kReach, a.height(), ref, onMesh)) {
        if (!loggedBefore)
            logWarn("navigation: agent '{}' at ({:.2f}, {:.2f}, {:.2f}) is off the navigation mesh (none within {} "
                    "across): it stands still",
                    a.name(), at.x, at.y, at.z, NavMeshAgent::kReach);
        return;
    }
    const dtCrowdAgentParams params = paramsOf(a);
    const int index = st.crowd->addAgent(&onMesh.x, &params);
    if (index < 0) {
        if (!st.crowdFullLogged)
            logWarn("navigation: the crowd holds at most {} agents: agent '{}' stands still", kMaxAgents, a.name());
        st.crowdFullLogged = true;
        return;
    }
    a.crowdIndex_ = index;
    a.placeFailed_ = false;
    a.paramsDirty_ = false;
    a.onMesh_ = onMesh;
    a.velocity_ = Vec3(0);
    // A fresh crowd slot knows no target, so a destination held from before is asked for again.
    if (a.status_ != NavPathStatus::None) a.destinationAsked_ = true;
    a.transform().setPosition(a.onMesh_ + Vec3(0, a.baseOffset(), 0));
    // Read after the write above, or settleAgents would take the agent's own placement for a move
    // by hand.
    a.poseVersion_ = a.transform().version();
    if (holdsStill(a)) holdStill(*st.crowd, index);
}

void NavMeshSystem::syncParameters(NavMeshAgent& a) {
    nav_detail::NavState& st = *state_;
    a.paramsDirty_ = false;
    const dtCrowdAgentParams params = paramsOf(a);
    st.crowd->updateAgentParameters(a.crowdIndex_, &params);
    // An agent let go while it still has a destination walks on; one already walking keeps its
    // current path when, say, only its acceleration changes.
    if (holdsStill(a))
        holdStill(*st.crowd, a.crowdIndex_);
    else if (st.crowd->getAgent(a.crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VELOCITY &&
             a.status_ != NavPathStatus::None && !a.arrived_)
        a.destinationAsked_ = true;  // walks on to its destination
}

// Expects an agent that is already in the crowd. Each request starts with the arrival and the
// partial-path warning cleared, so both are judged anew for the new destination.
void NavMeshSystem::takeDestination(NavMeshAgent& a) {
    nav_detail::NavState& st = *state_;
    a.destinationAsked_ = false;
    a.arrived_ = false;
    a.partialLogged_ = false;
    if (a.status_ == NavPathStatus::None) {  // the path was reset
        st.crowd->resetMoveTarget(a.crowdIndex_);
        return;
    }
    dtPolyRef ref = 0;
    Vec3 onMesh;
    const Vec3& d = a.destination_;
    if (!st.nearest(d, NavMeshAgent::kReach, a.height(), ref, onMesh)) {
        logWarn("navigation: agent '{}' cannot go to ({:.2f}, {:.2f}, {:.2f}): no walkable ground within {} of it: "
                "it stands still",
                a.name(), d.x, d.y, d.z, NavMeshAgent::kReach);
        a.status_ = NavPathStatus::Invalid;
        holdStill(*st.crowd, a.crowdIndex_);
        return;
    }
    // The point on the mesh, not the one asked for: readBack measures arrival against it, so a
    // destination slightly off the mesh can still be reached.
    a.target_ = onMesh;
    a.status_ = NavPathStatus::Pending;
    if (holdsStill(a)) return;  // the walk starts when the agent is let go
    st.crowd->requestMoveTarget(a.crowdIndex_, ref, &onMesh.x);
}

// Runs on an agent that is in the crowd, as its index is used unchecked. It moves the object to
// where the crowd has it, then turns Detour's target state into the agent's status.
void NavMeshSystem::readBack(NavMeshAgent& a) {
    nav_detail::NavState& st = *state_;
    const dtCrowdAgent* ag = st.crowd->getAgent(a.crowdIndex_);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // The ground under it has gone (its tile was cut away): it waits for ground to come back.
        logWarn("navigation: agent '{}' lost the navigation mesh under it: it stands still", a.name());
        leaveCrowd(a);
        // Marked as already tried on this mesh, so settleAgents waits for a newer mesh or a move
        // before it searches again.
        a.placeFailed_ = true;
        a.meshVersionTried_ = st.meshVersion;
        if (a.status_ != NavPathStatus::None) {
            a.status_ = NavPathStatus::Invalid;
            a.destinationAsked_ = true;
        }
        return;
    }
    a.onMesh_ = vec(ag->npos);
    a.velocity_ = vec(ag->vel);
    Transform& t = a.transform();
    // Height is dropped so that a slope does not tilt the agent: velocity (3, 1, 4) faces along
    // (3, 0, 4), at a flat speed of 5.
    const Vec3 flat(a.velocity_.x, 0, a.velocity_.z);
    if (a.updateRotation() && glm::length(flat) > kTurnSpeed)
        t.setPositionAndRotation(a.onMesh_ + Vec3(0, a.baseOffset(), 0), lookRotation(flat));
    else
        t.setPosition(a.onMesh_ + Vec3(0, a.baseOffset(), 0));
    a.poseVersion_ = t.version();

    switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_FAILED:
            logWarn("navigation: agent '{}' finds no way to ({:.2f}, {:.2f}, {:.2f}): it stands still", a.name(),
                    a.destination_.x, a.destination_.y, a.destination_.z);
            a.status_ = NavPathStatus::Invalid;
            // This also replaces the failed target state, so the next read falls through to the
            // default case and the warning is not repeated.
            holdStill(*st.crowd, a.crowdIndex_);
            return;
        case DT_CROWDAGENT_TARGET_VALID:
            if (ag->partial && !a.partialLogged_) {
                logWarn("navigation: agent '{}' cannot reach ({:.2f}, {:.2f}, {:.2f}) from where it stands: it walks to "
                        "the nearest point it can reach",
                        a.name(), a.destination_.x, a.destination_.y, a.destination_.z);
                a.partialLogged_ = true;
            }
            a.status_ = ag->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
            break;
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
            a.status_ = NavPathStatus::Pending;
            break;
        // With no target, or a velocity in its place, the status stays as it was: Complete after
        // arriving, Invalid after a failure.
        default:
            break;
    }
    // A partial path counts as arrival only if its end lies within the stopping distance of the
    // target itself. With a distance of 0.5, an agent stuck 2 units short stays Partial.
    if (!a.arrived_ && (a.status_ == NavPathStatus::Complete || a.status_ == NavPathStatus::Partial) &&
        glm::distance(a.onMesh_, a.target_) <= a.stoppingDistance()) {
        // Keeps syncParameters from starting the walk again when the agent is later stopped and
        // let go.
        a.arrived_ = true;
        a.status_ = NavPathStatus::Complete;
        st.crowd->resetMoveTarget(a.crowdIndex_);
    }
}

}  // namespace engine

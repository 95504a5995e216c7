#include "rewind/TimeBody.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "rewind/TimeManager.h"
#include "traffic/Traffic.h"
#include "vehicle/PlayerController.h"

void TimeBody::OnFirstFrame() {
    GameManager& h = hub();
    if (isPlayer) {
        if (PlayerController* van = h.playerController.get()) playerRB = van->rb;
    }
    traffic = getComponent<Traffic>();
    pointsInTime.clear();
    pointsInTimePhys.clear();
    if (TimeManager* manager = h.timeManager.get()) manager->timeBodies.push_back(this);
}

void TimeBody::OnPhysicsStep() {
    if (isRewinding)
        RewindStep();
    else if (!isPaused)
        RecordStep();
}

void TimeBody::OnDestroy() {
    // Also at the end of a scene or of the program, when the hub may be gone before this body.
    GameManager* live = GameManager::Instance();
    TimeManager* manager = live ? live->timeManager.get() : nullptr;
    if (!manager) return;
    auto& bodies = manager->timeBodies;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), engine::Ref<TimeBody>(this)), bodies.end());
}

void TimeBody::RecordStep() {
    const engine::Transform& t = transform();
    if (isPlayer) {
        if (pointsInTimePhys.size() > RecordRing<PointInTimePhys>::kCapacity - 1) pointsInTimePhys.popBack();
        const engine::Rigidbody* body = playerRB.get();
        pointsInTimePhys.pushFront(PointInTimePhys(t.position(), t.rotation(),
                                                   body ? body->velocity() : engine::Vec3(0, 0, 0),
                                                   body ? body->angularVelocity() : engine::Vec3(0, 0, 0)));
    } else {
        if (pointsInTime.size() > RecordRing<PointInTime>::kCapacity - 1) pointsInTime.popBack();
        pointsInTime.pushFront(PointInTime(t.position(), t.rotation()));
    }
}

void TimeBody::RewindStep() {
    isPaused = false;
    if (OwnRecordsEmpty()) {
        StopRewind();
        return;
    }
    engine::Transform& t = transform();
    if (isPlayer) {
        lastPointPhys = pointsInTimePhys.front();
        t.setPositionAndRotation(lastPointPhys.position, lastPointPhys.rotation);
        pointsInTimePhys.popFront();
    } else {
        const PointInTime& record = pointsInTime.front();
        t.setPositionAndRotation(record.position, record.rotation);
        pointsInTime.popFront();
    }
}

void TimeBody::StartRewind() {
    isRewinding = true;
    if (isPlayer) {
        if (PlayerController* van = hub().playerController.get()) van->StopSparks();
        // A playback stopped before its first step leaves the van where it stands, moving as it
        // last moved, instead of sending it back to where an earlier rewind left it (or to the
        // world's origin, far behind on a road that has been cleared away).
        if (!pointsInTimePhys.empty())
            lastPointPhys = pointsInTimePhys.front();
        else
            lastPointPhys = PointInTimePhys(transform().position(), transform().rotation(), engine::Vec3(0, 0, 0),
                                            engine::Vec3(0, 0, 0));
    }
    rewindAndPauseTweens(transform());
}

void TimeBody::StopRewind() {
    if (isPlayer) {
        if (engine::Rigidbody* body = playerRB.get()) {
            body->setKinematic(false);
            body->setPosition(lastPointPhys.position);
            body->setRotation(lastPointPhys.rotation);
            body->setVelocity(lastPointPhys.velocity);
            body->setAngularVelocity(lastPointPhys.angularVelocity);
        }
    } else if (Traffic* car = traffic.get()) {
        car->setEnabled(true);
        car->StartWiggle();
    }
    isRewinding = false;
    // Recording resumes whether or not a rewind step has run: a body left paused would record
    // nothing until the next rewind, which would then play back motion from long ago.
    isPaused = false;
}

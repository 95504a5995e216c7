#include "hud/PropMovementScript.h"

#include <cmath>

#include "engine/core/Time.h"

namespace {

/// Within `tolerance` of `target` on every axis (each difference strictly smaller).
bool arrived(const engine::Vec3& v, const engine::Vec3& target, float tolerance) {
    return std::fabs(v.x - target.x) < tolerance && std::fabs(v.y - target.y) < tolerance &&
           std::fabs(v.z - target.z) < tolerance;
}

}  // namespace

void PropMovementScript::OnFirstFrame() {
    startPosition = transform().position();
    startRotation = transform().localEulerAngles();
    // Also catches a NaN tolerance, which would never let the prop arrive.
    if (!(TrahsHold >= kMinTolerance)) TrahsHold = kMinTolerance;
}

void PropMovementScript::OnFrame() {
    const float dt = time().deltaTime();
    if (isMoving) {
        engine::Vec3 p = engine::moveTowards(transform().position(), targetPosition, speed * dt);
        transform().setPosition(arrived(p, targetPosition, TrahsHold) ? startPosition : p);
    }
    if (isRotating) {
        engine::Vec3 r = engine::rotateTowards(transform().localEulerAngles(), targetRotation, speedRotation * dt, 1);
        transform().setLocalEulerAngles(arrived(r, targetRotation, TrahsHold) ? startRotation : r);
    }
}

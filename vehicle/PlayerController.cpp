#include "vehicle/PlayerController.h"

#include <cmath>
#include <spdlog/fmt/fmt.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "game/LevelManager.h"
#include "hud/UI_Manager.h"
#include "traffic/Traffic.h"
#include "traffic/TrafficManager.h"
#include "vehicle/CargoManager.h"
#include "vehicle/Wheel.h"

using engine::Vec3;

void PlayerController::OnCreate() { registerInHub(*this); }

void PlayerController::OnEnable() {
    turnLerp = 0;
    moveLerp = 0;
    sideMoveIndex = 0;
}

void PlayerController::OnFirstFrame() {
    rb = getComponent<engine::Rigidbody>();
    const Vec3 computed = rb->centerOfMass();
    engine::logInfo("({:.2f}, {:.2f}, {:.2f})", computed.x, computed.y, computed.z);
    rb->setCenterOfMass(centerOfMass);
    newPos = transform().position();
    cargoMng = getComponent<CargoManager>();
    lastHorizontalVelocity = rb->velocity().x;
}

void PlayerController::OnFrame() {
    if (!input().pressedThisFrame() || move) return;
    GameManager& h = hub();
    if (h.storeSpawned) return;
    move = true;
    // Managers of later parts of the level may be missing from a scene: their calls are skipped.
    if (TrafficManager* traffic = h.trafficManager.get()) traffic->InitializeTraffic();
    LevelManager* levels = LevelManager::Instance();
    if (levels && levels->levelsPlayed == 1)
        if (UI_Manager* ui = h.uiManager.get()) ui->DisableTutorialCanv();
}

void PlayerController::OnPhysicsStep() {
    engine::Rigidbody& body = *rb;
    if (!crashed && move) {
        MovePhys();
        TurningPhys();

        // Heading from the sideways speed: yaw in degrees = twice the x velocity (units/s).
        rotationVector = engine::toEuler(body.rotation());
        rotationVector.y = 2 * body.velocity().x;
        body.setRotation(engine::fromEuler(rotationVector));

        deltaLerp = engine::inverseLerp(1, 2, deltaHorizontalVelocity);

        // Roll into the steering while within the roll limit; past it, steering further into the
        // roll stops it, and sparks fly on the side it is steered to.
        const float z = engine::toEuler(body.rotation()).z;
        const float limit = maxTiltAngle;
        if (z < limit || z > 360 - limit) {
            Vec3 tilt = transform().forward() * tiltForce * sideMoveIndex * deltaLerp;
            body.addTorque(engine::clampLength(tilt, maxTiltMagnitude), engine::ForceMode::VelocityChange);
            if (SparksPlaying()) StopSparks();
        } else {
            if ((z >= limit && z < 180 && sideMoveIndex > 0) || (z <= 360 - limit && z > 180 && sideMoveIndex < 0)) {
                Vec3 w = body.angularVelocity();
                body.setAngularVelocity(Vec3(w.x, w.y, 0));
            }
            if (!SparksPlaying()) {
                if (sideMoveIndex < 0) {
                    if (engine::ParticleEffect* s = sparksLeft.get()) s->play();
                } else if (sideMoveIndex > 0) {
                    if (engine::ParticleEffect* s = sparksRight.get()) s->play();
                }
            }
        }

        // The forces added above are not in this velocity yet: they act when the world steps.
        Vec3 v = body.velocity();

        Vec3 w = body.angularVelocity();
        angularDampVector = Vec3(w.x, w.y * angularDamping, w.z);
        body.setAngularVelocity(angularDampVector);

        body.addForce(engine::PhysicsWorld::of(engine()).gravity() * additionalGravityMult,
                      engine::ForceMode::Acceleration);

        deltaHorizontalVelocity = std::fabs(lastHorizontalVelocity - body.velocity().x);
        if (deltaHorizontalVelocity > 2) {
            for (auto& wheel : wheels)
                if (Wheel* wh = wheel.get()) wh->EmitSkids();
            v.z *= brakesDamping;
        } else {
            for (auto& wheel : wheels)
                if (Wheel* wh = wheel.get()) wh->StopSkids();
        }

        if (engine::Text* label = speedText.get()) label->setText(fmt::format("{:.1f}", sideMoveIndex));
        body.setVelocity(Vec3(v.x * sideDamping, v.y, v.z));
        lastHorizontalVelocity = body.velocity().x;
    }

    // Always, also while waiting, crashed or parked: a van in the air turns less freely and throws no sparks.
    if (GroundedCount() > 0) {
        body.setAngularDrag(1.5f);
    } else {
        body.setAngularDrag(5);
        StopSparks();
    }
}

void PlayerController::StopSparks() {
    if (engine::ParticleEffect* s = sparksLeft.get()) s->stop();
    if (engine::ParticleEffect* s = sparksRight.get()) s->stop();
}

void PlayerController::MovePhys() {
    engine::Rigidbody& body = *rb;
    const Vec3 velocity = body.velocity();
    if (glm::length(velocity) >= maxSpeed) return;
    // Full drive scaled by the share of wheels on the road; the bare acceleration once the sideways
    // speed has reached two thirds of maxSpeed.
    float k = acceleration;
    if (velocity.x < maxSpeed + maxSpeed / (-3))
        k = acceleration * 4 * (static_cast<float>(GroundedCount()) / static_cast<float>(wheels.size()));
    const Vec3 f = transform().forward();
    body.addForce(Vec3(f.x * k, 0, f.z * k), engine::ForceMode::Acceleration);
}

void PlayerController::TurningPhys() {
    engine::Input& in = input();
    if (!in.held()) {
        sideMoveIndex = 0;
        return;
    }
    const int h = in.screenWidth() / 2;
    mousePos = in.pointerX() - static_cast<float>(h);
    const float t = engine::inverseLerp(static_cast<float>(-h), static_cast<float>(h), mousePos);
    sideMoveIndex = std::clamp(2 * t - 1, -0.5f, 0.5f);
    turnSpeedMult = engine::inverseLerp(0, maxSpeed, rb->velocity().z);
    rb->addForce(Vec3(sideMoveIndex * sideForce * turnSpeedMult, 0, 0), engine::ForceMode::VelocityChange);
}

int PlayerController::GroundedCount() const {
    int n = 0;
    for (const auto& wheel : wheels)
        if (const Wheel* w = wheel.get(); w && w->isTouchingRoad) ++n;
    return n;
}

bool PlayerController::SparksPlaying() const {
    const engine::ParticleEffect* l = sparksLeft.get();
    const engine::ParticleEffect* r = sparksRight.get();
    return (l && l->isPlaying()) || (r && r->isPlaying());
}

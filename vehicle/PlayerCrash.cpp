// The van's crash, wreck and parking: the part of PlayerController that decides what a touch means
// and how a drive ends.
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Model.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "hud/UI_Manager.h"
#include "rewind/TimeManager.h"
#include "vehicle/CargoManager.h"
#include "vehicle/PlayerController.h"
#include "vehicle/Wheel.h"

namespace {

constexpr float kPartForce = 200;       // plain force on each thrown part along the body's forward, one step
constexpr float kParkDrag = 5;          // linear drag that brakes the parked van to a stop
constexpr float kParkFreezeSeconds = 1; // braking time before the van is frozen
constexpr float kLevelSeconds = 0.5f;   // the turn that takes the roll out

/// A traffic car's collider sits right under the car's model, which carries the "Car" tag. `hit` is
/// the other side's body transform, or its collider's own transform when it has no body.
bool IsCar(const engine::Transform* hit) {
    const engine::Transform* parent = hit ? hit->parent() : nullptr;
    return parent && parent->gameObject().compareTag("Car");
}

/// A box collider around the part's model (a unit box when it has none), as a thrown part needs.
void AddFittedBox(engine::GameObject& part) {
    auto& box = part.addComponent<engine::BoxCollider>();
    if (const engine::Model* model = part.getComponent<engine::Model>()) {
        const engine::LocalBounds bounds = model->localBounds();
        if (!bounds.empty) {
            box.setCenter((bounds.min + bounds.max) * 0.5f);
            box.setSize(glm::max(bounds.max - bounds.min, engine::Vec3(0.05f)));
        }
    }
}

}  // namespace

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
    // Before the first press, after parking and while a crash is being dealt with, nothing counts.
    if (!move || crashed || !collision.collider) return;
    if (collision.collider->compareTag("RoadCollider")) return;
    if (!collision.collider->compareTag("Enviro") && !IsCar(collision.transform)) return;

    ++crashCounts.crashes;
    rb->setKinematic(true);
    TimeManager* rewind = hub().timeManager.get();
    if (rewind && rewind->rewindAvailable) {
        if (!collisionFX.empty()) {
            const engine::Vec3 at =
                collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
            instantiate(collisionFX, at, engine::identityRotation());
        }
        rewind->DoRewind();
    } else {
        Destruction();
    }
    for (auto& wheel : wheels)
        if (Wheel* w = wheel.get()) w->StopSkids();
    StopSparks();
    crashed = true;
}

void PlayerController::Destruction() {
    crashCounts.wrecked = true;
    if (engine::GameObject* fx = explosionFX.get()) fx->setActive(true);
    if (auto* capsule = getComponent<engine::CapsuleCollider>()) capsule->setEnabled(false);
    const engine::Vec3 forward = mesh ? mesh->forward() : transform().forward();
    for (auto& ref : parts) {
        engine::GameObject* part = ref.get();
        if (!part) continue;
        auto& body = part->addComponent<engine::Rigidbody>();
        body.addForce(forward * kPartForce, engine::ForceMode::Force);
        AddFittedBox(*part);
    }
    if (CargoManager* cargo = cargoMng.get()) cargo->ReleasePassangers();
    if (UI_Manager* hud = hub().uiManager.get()) hud->ShowRestartButton();
    if (engine::GameObject* driver = mailman.get()) driver->setActive(false);
    StopSparks();
}

void PlayerController::Park() {
    crashCounts.parked = true;
    move = false;
    if (rb) rb->setDrag(kParkDrag);
    StopSparks();
    for (auto& wheel : wheels)
        if (Wheel* w = wheel.get()) w->EmitSkids();
    startRoutine(MakeKinematic());
    if (CargoManager* cargo = cargoMng.get()) cargo->UnloadPassangers();
}

engine::Routine PlayerController::MakeKinematic() {
    co_await engine::seconds(kParkFreezeSeconds);
    if (rb) rb->setKinematic(true);
    const engine::Vec3 euler = transform().eulerAngles();
    tweenRotate(transform(), engine::Vec3(euler.x, euler.y, 0), kLevelSeconds);
}

#include "road/RoadEraser.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "road/RoadGeneratorDynamic.h"
#include "vehicle/PlayerController.h"

void RoadEraser::OnFirstFrame() {
    player = hub().playerController;
    offsetVector = transform().position();
}

void RoadEraser::OnFrame() {
    PlayerController* vehicle = player.get();
    if (!vehicle) return;
    offsetVector.z = vehicle->transform().position().z - offset;
    transform().setPosition(offsetVector);
    if (tested_) SweepGapFrom(testedZ_);
}

void RoadEraser::OnPhysicsStep() {
    // The step about to run tests the trigger volumes where the eraser stands now.
    testedZ_ = transform().position().z;
    tested_ = true;
}

void RoadEraser::OnTriggerEnter(engine::Collider& other) { Erase(other.gameObject()); }

namespace {

/// Still in the world: not switched off, deactivated or dying since the query found it.
bool stillThere(const engine::Collider& c) {
    const engine::GameObject& o = c.gameObject();
    return c.isLive() && c.enabled() && !o.isDestroying() && o.activeInHierarchy();
}

}  // namespace

void RoadEraser::SweepGapFrom(float fromZ) {
    const float moved = transform().position().z - fromZ;
    std::vector<engine::Collider*> volumes;
    gameObject().getComponents<engine::Collider>(volumes);
    for (const engine::Collider* volume : volumes) {
        if (!volume->isTrigger() || !stillThere(*volume)) continue;
        engine::Vec3 lo, hi;
        volume->worldBounds(lo, hi);
        // The span between the volume where it was tested (its bounds moved back by `moved`) and the
        // volume where it stands, which the next step tests; empty unless it moved more than its depth.
        float gapLo = moved > 0 ? hi.z - moved : hi.z;
        float gapHi = moved > 0 ? lo.z : lo.z - moved;
        if (!(gapHi > gapLo)) continue;
        lo.z = gapLo;
        hi.z = gapHi;
        // Like the trigger itself, the sweep sees trigger colliders too; its own volumes it skips.
        for (engine::Collider* c : engine::PhysicsWorld::of(engine()).overlapBox(
                 (lo + hi) * 0.5f, (hi - lo) * 0.5f, engine::identityRotation(), engine::LayerMask::all(), true)) {
            if (&c->gameObject() == &gameObject() || !stillThere(*c)) continue;
            Erase(c->gameObject());
        }
    }
}

void RoadEraser::Erase(engine::GameObject& hit) {
    GameManager& h = hub();
    if (h.storeSpawned) return;
    engine::Transform* parent = hit.transform().parent();

    // Each test stands on its own: a collider that matches several gets every action.
    if (hit.compareTag("Road") && parent) {
        if (RoadGeneratorDynamic* road = h.roadGenerator.get()) road->DeSpawn(parent->gameObject());
    }
    if (parent && parent->gameObject().compareTag("Car")) {
        if (engine::Transform* car = parent->parent()) destroy(car->gameObject());
    }
    if (hit.compareTag("Enviro")) destroy(hit);
    if (hit.compareTag("Peep")) destroy(hit);
}

#include "road/RoadEraser.h"

#include "engine/content/FieldTable.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/GameManager.h"
#include "road/RoadGeneratorDynamic.h"
#include "vehicle/PlayerController.h"

void RoadEraser::describe(engine::Fields<RoadEraser>& f) {
    f.field("offset", &RoadEraser::offset)
        .field("player", &RoadEraser::player)
        .field("offsetVector", &RoadEraser::offsetVector);
}

void RoadEraser::OnFirstFrame() {
    if (GameManager* hub = GameManager::Instance()) player = hub->playerController;
    offsetVector = transform().position();
}

void RoadEraser::OnFrame() {
    PlayerController* vehicle = player.get();
    if (!vehicle) return;
    offsetVector.z = vehicle->transform().position().z - offset;
    transform().setPosition(offsetVector);
}

void RoadEraser::OnTriggerEnter(engine::Collider& other) { Erase(other.gameObject()); }

void RoadEraser::Erase(engine::GameObject& hit) {
    GameManager* hub = GameManager::Instance();
    if (!hub || hub->storeSpawned) return;
    engine::Transform* parent = hit.transform().parent();

    // Each test stands on its own: a collider that matches several gets every action.
    if (hit.compareTag("Road") && parent) {
        if (RoadGeneratorDynamic* road = hub->roadGenerator.get()) road->DeSpawn(parent->gameObject());
    }
    if (parent && parent->gameObject().compareTag("Car")) {
        if (engine::Transform* car = parent->parent()) engine().destroy(car->gameObject());
    }
    if (hit.compareTag("Enviro")) engine().destroy(hit);
    if (hit.compareTag("Peep")) engine().destroy(hit);
}

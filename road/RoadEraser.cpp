#include "road/RoadEraser.h"

#include "engine/physics/Collider.h"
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
}

void RoadEraser::OnTriggerEnter(engine::Collider& other) { Erase(other.gameObject()); }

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

/*
 * Climbs from the entering collider to its model and then to the car's root, and tells the Traffic
 * there to turn; a missing parent, tag or component ends it quietly.
 */
#include "traffic/CarTurner.h"

#include "engine/physics/Collider.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "rewind/TimeManager.h"
#include "traffic/Traffic.h"

void CarTurner::OnTriggerEnter(engine::Collider& other) {
    if (const TimeManager* time = hub().timeManager.get(); time && time->isRewinding) return;
    engine::Transform* model = other.transform().parent();
    if (!model || !model->gameObject().compareTag("Car")) return;
    engine::Transform* root = model->parent();
    if (Traffic* car = root ? root->gameObject().getComponent<Traffic>() : nullptr) car->FinishTurn();
}

/*
 * Sorts the van's collisions by the tag one level above the struck collider, adding to counts kept
 * on the van's own object.
 */
#include "app/CarContacts.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "vehicle/PlayerController.h"

namespace app {

void CarContacts::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider) return;
    const engine::Transform* model = collision.collider->transform().parent();
    if (!model || !model->gameObject().compareTag("Car")) return;
    ++touches;
    for (const engine::Transform* part : model->children())
        if (part->gameObject().compareTag("RivalCar")) {
            ++rivalTouches;
            // One tagged part settles it: a model with two would otherwise add 2 to rivalTouches
            // for a single touch.
            break;
        }
}

CarContacts& CarContacts::on(PlayerController& van) {
    if (CarContacts* counter = van.gameObject().getComponent<CarContacts>()) return *counter;
    return van.gameObject().addComponent<CarContacts>();
}

}  // namespace app

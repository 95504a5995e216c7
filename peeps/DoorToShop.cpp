/*
 * Admits a hungry peep only after two filters: the collider's tag, then the component on its
 * object.
 */
#include "peeps/DoorToShop.h"

#include "engine/physics/Collider.h"
#include "peeps/PeepHungry.h"

void DoorToShop::OnTriggerEnter(engine::Collider& other) {
    if (!other.compareTag("Peep")) return;
    if (PeepHungry* peep = other.gameObject().getComponent<PeepHungry>()) peep->PeepEnter();
}

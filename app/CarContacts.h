#pragma once
// Counts the van's touches of traffic cars: each collision enter between the van and a collider whose
// parent is a car's model (tagged "Car"). Rivals the van explodes through their "RivalCar" trigger
// never count; running into a car's body does. The measure of a clean drive for the autopilot's runs.
//
// Put it on the van's object (addTo does it once per van); it counts until the van is gone.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class PlayerController;

namespace app {

class CarContacts : public engine::Behaviour {
public:
    TT_COMPONENT(CarContacts);
    TT_FIELD(int, touches) = 0;       // collision enters with a car's collider
    TT_FIELD(int, rivalTouches) = 0;  // of them, with a rival car's body

    void OnCollisionEnter(const engine::Collision& collision) override;

    /// The counter on this van, added the first time it is asked for.
    static CarContacts& on(PlayerController& van);
};

}  // namespace app

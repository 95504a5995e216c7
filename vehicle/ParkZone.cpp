/*
 * Parks the van only when the "Player" collider's own object holds a PlayerController; other
 * entries leave the zone active.
 */
#include "vehicle/ParkZone.h"

#include "engine/physics/Collider.h"
#include "vehicle/PlayerController.h"

void ParkZone::OnTriggerEnter(engine::Collider& other) {
    if (!other.compareTag("Player")) return;
    PlayerController* van = other.gameObject().getComponent<PlayerController>();
    if (!van) return;
    van->Park();
    gameObject().setActive(false);
}

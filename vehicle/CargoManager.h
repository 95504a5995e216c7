#pragma once
// The passenger cargo on the van's roof: every collected peep becomes a passenger on a tower of seats
// that sway on joints, two passengers a seat (left place first, then right). The van finds it on its
// own object at its first frame. When the van is wrecked the passengers are thrown off as coloured
// balls; when it parks at the store they get off one by one, newest first, and walk into the shop,
// after which the level is won.
//
// Counts: passengers.size() is 2 × seats.size() − 1 while `currentSeat` is set (its right place is
// free) and 2 × seats.size() otherwise, until the unloading takes passengers off.
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

namespace engine {
class Rigidbody;
struct Material;
}  // namespace engine
class PlayerController;

class CargoManager : public engine::Behaviour {
public:
    TT_COMPONENT(CargoManager);
    TT_FIELD(engine::Ref<engine::Transform>, cargo);  // parent of the seats
    TT_FIELD(float, maxFactor) = 0.01f;               // kept for the content; nothing reads it
    TT_FIELD(engine::Ref<PlayerController>, playerController, engine::Hidden{});  // from the hub, first frame
    TT_FIELD(engine::TemplateRef, slotPrefab);        // a seat: a rigid body with a configurable joint
    TT_FIELD(engine::TemplateRef, passangerPrefab);   // a passenger: a model (its colour) in its tree
    TT_FIELD(engine::Ref<engine::Transform>, slotOrigin);  // where the lowest seat is placed
    TT_FIELD(float, slotOffset, engine::Range{0, 100}) = 0;        // units from a seat up to the next, along its up
    TT_FIELD(float, passangerOffset, engine::Range{-100, 100}) = 0;  // units from a seat up to its passengers
    TT_FIELD(float, passangerSpread, engine::Range{0, 100}) = 0;     // units from a seat's centre to either place
    TT_FIELD(engine::TemplateRef, spherePrefab);      // the ball a passenger becomes when thrown off
    TT_FIELD(std::vector<engine::Ref<engine::GameObject>>, seats, engine::Hidden{});       // lowest first
    TT_FIELD(std::vector<engine::Ref<engine::GameObject>>, passengers, engine::Hidden{});  // newest first
    TT_FIELD(engine::Ref<engine::Rigidbody>, lastRB, engine::Hidden{});   // the body the next seat hangs on
    TT_FIELD(engine::Ref<engine::GameObject>, currentSeat, engine::Hidden{});  // the top seat while half full

    /// After the van's first frame: it reads the van's body, which the van finds in its own.
    int firstFrameOrder() const override { return -50; }

    void OnFirstFrame() override;

    /// One more passenger dressed in `material`; speeds the rewind's recharge by 0.1 of a charge.
    void Collect(const engine::Material& material);
    /// Throws every passenger off as a ball in their colour; the passengers are switched off and stay
    /// listed, the seats stay.
    void ReleasePassangers();
    /// The van has parked at the store: the passengers get off and walk in, then the level is won.
    void UnloadPassangers();

private:
    void FindSeat(const engine::Material& material);
    engine::GameObject* SeatPassenger(const engine::Vec3& position, const engine::Quat& rotation,
                                      const engine::Material& material);
    engine::Routine UnloadRoutine();
};

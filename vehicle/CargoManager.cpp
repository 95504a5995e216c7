/*
 * Builds a tower of seats from collected passengers and takes the passengers off it again in one
 * of two ways. Collect goes through FindSeat, which either fills the half-full seat in
 * `currentSeat` or hangs a new one on `lastRB`; SeatPassenger then places the figure and lists it
 * at the front. ReleasePassangers walks that list and leaves it intact, while UnloadRoutine
 * empties it over time. OnFirstFrame has to come before the first Collect, because it supplies the
 * van's body as the base of the tower.
 */
#include "vehicle/CargoManager.h"

#include "engine/core/Random.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "hud/UI_Manager.h"
#include "peeps/PeepManager.h"
#include "rewind/TimeManager.h"
#include "vehicle/HubReach.h"
#include "vehicle/PlayerController.h"
#if __has_include("peeps/PeepHungry.h")
#include "peeps/PeepHungry.h"
#endif

namespace {
constexpr float kFluxPerPassenger = 0.1f;  // of a full charge
constexpr float kSwellFactor = 1.5f;
constexpr float kSwellSeconds = 0.15f;     // one way; the tween goes out and back
constexpr float kBallLift = 0.75f;         // units above a passenger where its ball appears
constexpr float kBallMaxSpeed = 20;        // units/s of the ball's random throw, per axis factor
const engine::Vec3 kShopWalkStart(0, 0, 1);  // from the cargo's own position

/// The colour of a passenger: the material of the first model in its tree.
engine::Model* dress(engine::GameObject& obj) { return obj.getComponentInChildren<engine::Model>(); }
}  // namespace

// Without a van `lastRB` stays empty, and the first seat then gets the identity rotation and a
// joint with no connected body.
void CargoManager::OnFirstFrame() {
    playerController = hub().playerController;
    if (PlayerController* van = playerController.get()) lastRB = van->rb;
}

void CargoManager::Collect(const engine::Material& material) {
    hubreach::addFluxCharge(hub().timeManager, kFluxPerPassenger);
    FindSeat(material);
}

engine::GameObject* CargoManager::SeatPassenger(const engine::Vec3& position, const engine::Quat& rotation,
                                                const engine::Material& material) {
    engine::GameObject* passenger = instantiate(passangerPrefab, position, rotation);
    if (!passenger) return nullptr;
    if (engine::Model* model = dress(*passenger)) model->setMaterial(material);
    if (engine::GameObject* seat = currentSeat.get()) passenger->transform().setParent(&seat->transform(), true);
    engine::Transform& t = passenger->transform();
    // The two Yoyo loops take 0.15 s out and 0.15 s back, 0.3 s in all: a local scale of 1 swells
    // to 1.5 and returns. The callback then sets exactly 1, whatever the scale was before.
    tweenScale(t, t.localScale() * kSwellFactor, kSwellSeconds)
        .loops(2, engine::LoopType::Yoyo)
        .onComplete([&t] { t.setLocalScale(engine::Vec3(1, 1, 1)); });
    passengers.insert(passengers.begin(), engine::Ref<engine::GameObject>(passenger));
    return passenger;
}

// Two calls fill one seat: the first creates it and takes the left place, the second finds
// `currentSeat` set and takes the right. If the seat can't be built, nobody is seated and
// `currentSeat` stays empty, so the next call tries a new seat again.
void CargoManager::FindSeat(const engine::Material& material) {
    engine::Rigidbody* below = lastRB.get();
    const PlayerController* van = playerController.get();
    const bool onVan = !below || (van && below == van->rb.get());
    if (engine::GameObject* seat = currentSeat.get()) {
        // The right place of the half-full top seat.
        engine::Transform& st = seat->transform();
        const engine::Vec3 origin = below ? below->position() : st.position();
        const engine::Quat turn = below ? below->rotation() : st.rotation();
        SeatPassenger(origin + st.up() * passangerOffset + st.right() * passangerSpread, turn, material);
        // Cleared only after SeatPassenger, which parents the passenger to `currentSeat`; cleared
        // earlier, the figure would not ride on the seat.
        currentSeat = {};
        return;
    }
    engine::Vec3 p;
    engine::Quat r = below ? below->rotation() : engine::identityRotation();
    if (onVan) {
        p = slotOrigin ? slotOrigin->position() : transform().position();
    } else {
        const engine::Transform& bt = below->gameObject().transform();
        p = bt.position() + bt.up() * slotOffset;
    }
    engine::GameObject* seat = instantiate(slotPrefab, p, r);
    if (!seat) return;
    if (engine::Transform* parent = cargo.get()) seat->transform().setParent(parent, true);
    currentSeat = seat;
    seats.emplace_back(seat);
    engine::Rigidbody* seatBody = seat->getComponent<engine::Rigidbody>();
    if (auto* joint = seat->getComponent<engine::ConfigurableJoint>()) joint->setConnectedBody(below);
    // From here the next seat hangs on this one; a seat without a body leaves the chain on the
    // previous body.
    if (seatBody) lastRB = seatBody;
    engine::Transform& st = seat->transform();
    const engine::Vec3 origin = seatBody ? seatBody->position() : st.position();
    // With passangerOffset 1 and passangerSpread 0.5, an upright seat at (0, 5, 0) puts this
    // passenger at (-0.5, 6, 0), and the right place is (0.5, 6, 0).
    const engine::Vec3 q = origin + st.up() * passangerOffset - st.right() * passangerSpread;
    SeatPassenger(q, st.rotation(), material);
}

void CargoManager::ReleasePassangers() {
    for (const engine::Ref<engine::GameObject>& ref : passengers) {
        engine::GameObject* passenger = ref.get();
        if (!passenger) continue;
        engine::Transform& pt = passenger->transform();
        engine::GameObject* ball =
            instantiate(spherePrefab, pt.position() + pt.up() * kBallLift, engine::identityRotation());
        // Drawn in this order whether or not the ball was built, so a run stays the same.
        const float a = random().range(-1.0f, 1.0f);
        const float b = random().range(-1.0f, 1.0f);
        const float c = random().range(-1.0f, 1.0f);
        // One strength shared by the three axes: a = 0.5 with m = 10 gives 5 units/s along x.
        const float m = random().range(0.0f, kBallMaxSpeed);
        if (ball) {
            if (auto* body = ball->getComponent<engine::Rigidbody>())
                body->addForce(engine::Vec3(a * m, b * m, c * m), engine::ForceMode::VelocityChange);
            engine::Model* colour = dress(*passenger);
            engine::Model* look = ball->getComponentInChildren<engine::Model>();
            if (colour && look) look->setMaterial(colour->material());
        }
        passenger->setActive(false);
    }
}

void CargoManager::UnloadPassangers() { startRoutine(UnloadRoutine()); }

engine::Routine CargoManager::UnloadRoutine() {
    co_await engine::seconds(1);
    while (!passengers.empty()) {
        engine::GameObject* passenger = passengers.front().get();
        // Erased before the wait, dead references included, so each pass shortens the list.
        passengers.erase(passengers.begin());
        if (passenger) {
            engine::Transform& pt = passenger->transform();
            pt.setParent(nullptr, true);
            pt.setPosition(transform().position() + kShopWalkStart);
#if __has_include("peeps/PeepHungry.h")
            if (auto* walker = passenger->getComponent<PeepHungry>()) walker->PeepGo();
#endif
        }
        co_await engine::seconds(0.05f);
    }
    // The hub is asked again on each pass, so a peep manager that disappears ends the wait just as
    // an empty list does.
    while (PeepManager* peeps = hub().peepManager.get()) {
        if (peeps->hungryPeepList.empty()) break;
        co_await engine::seconds(0.5f);
    }
    hubreach::showNextButton(hub().uiManager);
    hub().SaveData();
    hubreach::showVictory(hub().uiManager);
}

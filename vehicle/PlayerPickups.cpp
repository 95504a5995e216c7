// The van's pickups (its trigger contacts): peeps become passengers, rival cars explode into two
// bonus passengers. None of this looks at `move` or `crashed`: it works in every state of the van.
#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/Model.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "hud/UI_Manager.h"
#include "peeps/Peep.h"
#include "peeps/PopUpManager.h"
#include "vehicle/CargoManager.h"
#include "vehicle/HubReach.h"
#include "vehicle/PlayerController.h"
#if __has_include("traffic/Traffic.h")
#include "traffic/Traffic.h"
#endif

namespace {
constexpr int kCashPerPeep = 2;
constexpr float kFakePeepDelay = 0.2f;  // seconds of game time before each bonus passenger

/// The colour a peep lends its passenger: its own model's material (the default look without one).
engine::Material peepMaterial(const Peep* peep) {
    if (peep)
        if (const engine::Model* model = peep->mat.get()) return model->material();
    return {};
}
}  // namespace

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& obj = other.gameObject();
    GameManager& h = hub();
    if (obj.tag() == "RivalCar") {
        other.setEnabled(false);  // the same rival cannot trigger twice
#if __has_include("traffic/Traffic.h")
        if (Traffic* car = obj.getComponentInParent<Traffic>()) car->Explode();
#endif
        startRoutine(FakePeepSeat());
        return;
    }
    if (obj.tag() != "Peep") return;
    if (PopUpManager* popups = h.popUpManager.get()) popups->CollectPeep(obj.transform().position());
    hubreach::addBalance(h.uiManager, kCashPerPeep);
    other.setEnabled(false);  // at once: a second contact in this step finds it off
    destroy(obj);             // at the end of the frame: the peep's data is still read below
    ++peepsCollected;
    if (engine::Text* text = peepText.get()) text->setText(std::to_string(peepsCollected));
    if (CargoManager* cargo = cargoMng.get()) cargo->Collect(peepMaterial(obj.getComponent<Peep>()));
}

void PlayerController::CollectPeepFake() {
    GameManager& h = hub();
    if (PopUpManager* popups = h.popUpManager.get()) popups->CollectPeep(transform().position());
    hubreach::addBalance(h.uiManager, kCashPerPeep);
    ++peepsCollected;
    if (engine::Text* text = peepText.get()) text->setText(std::to_string(peepsCollected));
    if (CargoManager* cargo = cargoMng.get()) cargo->Collect(peepMaterial(fakePeep.get()));
}

engine::Routine PlayerController::FakePeepSeat() {
    for (int i = 0; i < 2; ++i) {
        co_await engine::seconds(kFakePeepDelay);
        co_await engine::nextPhysicsStep();
        CollectPeepFake();
    }
}

/*
 * Takes a passenger from its seat to the shop's till in two steps. PeepGo switches on the agent
 * and the collider and lists the peep as hungry; the door then calls PeepEnter, which pays, takes
 * the peep off that list and switches its object off. Missing managers or parts skip their own
 * step, not the rest.
 */
#include "peeps/PeepHungry.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "game/Saturating.h"
#include "hud/UI_Manager.h"
#include "peeps/NavigatioManager.h"
#include "peeps/PeepManager.h"
#include "peeps/PopUpManager.h"

void PeepHungry::OnFirstFrame() { FindParts(); }

void PeepHungry::FindParts() {
    // A reference already set is kept, so FindParts may run from both PeepGo and the first frame,
    // in either order.
    if (!agent) agent = gameObject().getComponent<engine::NavMeshAgent>();
    if (!anim) {
        engine::Animator* own = gameObject().getComponent<engine::Animator>();
        anim = own ? own : gameObject().getComponentInChildren<engine::Animator>(true);
    }
    if (!col) col = gameObject().getComponent<engine::Collider>();
}

void PeepHungry::PeepGo() {
    FindParts();
    NavigatioManager* nav = hub().navManager.get();
    destinationPoint = nav ? nav->goToEatPoint : engine::Ref<engine::Transform>();
    if (anim) anim->setBool("GoEat", true);
    if (engine::NavMeshAgent* a = agent.get()) {
        // The agent is switched on before it is given its destination and released to walk.
        a->setEnabled(true);
        if (engine::Transform* point = destinationPoint.get())
            a->setDestination(point->position());
        else
            engine::logWarn("PeepGo on '{}': the shop has no destination point (no GoToPoint registered): it stands "
                            "where it was set down",
                            name());
        a->setStopped(false);
    } else {
        engine::logWarn("PeepGo on '{}': no NavMeshAgent on its object: it cannot walk to the shop", name());
    }
    // The door's trigger notices the peep through this collider, so without it the peep would
    // never be let in.
    if (col) col->setEnabled(true);
    if (PeepManager* peeps = hub().peepManager.get()) peeps->hungryPeepList.emplace_back(this);
}

void PeepHungry::PeepEnter() {
    if (!moneyBlast.empty()) instantiate(moneyBlast, transform().position(), engine::identityRotation());
    GameManager& h = hub();
    h.tally.passengersDelivered = game::addSaturating(h.tally.passengersDelivered, 1);
    // The emoji burst plays only when one is available (the popup manager's clock); the cash is paid
    // whatever it does.
    if (PopUpManager* popUps = h.popUpManager.get()) popUps->Emoji();
    if (UI_Manager* ui = h.uiManager.get()) ui->currentBalance = game::addSaturating(ui->currentBalance, kCashPerPeep);
    // Erases every equal entry, so a peep listed twice by two PeepGo calls still leaves the list
    // completely.
    if (PeepManager* peeps = h.peepManager.get()) std::erase(peeps->hungryPeepList, engine::Ref<PeepHungry>(this));
    gameObject().setActive(false);
}

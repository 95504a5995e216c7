#pragma once
// A passenger at the store: set down beside the parked van, it walks on the navigation mesh to the
// shop's destination point (PeepGo), and when it passes the shop's door it pays and goes in
// (PeepEnter): a money burst where it stands, an emoji burst if one is available, 5 cash on the HUD,
// and the peep is switched off (not destroyed). The level's victory waits until the last one is in.
//
// A seated passenger has its agent and its collider switched off (as the template authors them);
// PeepGo switches both on. The walk itself (path, steering round walls and each other, arrival) is
// the agent's; the destination is the point's position when the walk starts.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
}  // namespace engine

class PeepHungry : public engine::Behaviour {
public:
    /// Cash the HUD balance gains for each peep that enters the shop.
    static constexpr int kCashPerPeep = 5;

    TT_COMPONENT(PeepHungry);
    TT_FIELD(engine::Ref<engine::Transform>, destinationPoint, engine::Hidden{});  // the navigation manager's point, taken by PeepGo
    TT_FIELD(engine::TemplateRef, moneyBlast, engine::Required{});                 // cloned where the peep enters the shop
    TT_FIELD(engine::Ref<engine::NavMeshAgent>, agent, engine::Hidden{});          // its own agent (first frame)
    TT_FIELD(engine::Ref<engine::Animator>, anim, engine::Hidden{});               // its own animator (first frame)
    TT_FIELD(engine::Ref<engine::Collider>, col, engine::Hidden{});                // its own collider (first frame)

    void OnFirstFrame() override;  // finds the agent, the animator and the collider of its object

    /// Starts the walk to the shop: the destination point from the hub's navigation manager, "GoEat" on,
    /// the agent on and sent to the point (not followed afterwards), the collider on, and the peep
    /// listed among the hungry peeps of the peep manager. Called by the cargo's unloading.
    void PeepGo();
    /// The peep goes into the shop: the money burst, an emoji request, +5 cash on the HUD balance, off
    /// the hungry list, and its object switched off. Called by the shop's door.
    void PeepEnter();

private:
    /// Finds the parts PeepGo needs, if the first frame has not come yet.
    void FindParts();
};

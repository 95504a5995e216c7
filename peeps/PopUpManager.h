#pragma once
// Money popups and emoji bursts. A money popup is cloned above every collected peep as a free root
// object (it removes itself; see AlignToCamera). Each time a hungry peep walks into the shop an
// emoji burst plays at a random spot around the common parent of the effects, at most one burst per
// 0.25 s tick of the availability clock and none in the first 0.25 s: requests in between are dropped.
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace engine {
class ParticleEffect;
}  // namespace engine

class PopUpManager : public engine::Behaviour {
public:
    TT_COMPONENT(PopUpManager);
    TT_FIELD(engine::TemplateRef, moneyPopup);  // cloned for each collected peep
    // The effects to choose from: the EmojiLink's list once it has started (the two share it).
    TT_FIELD(std::vector<engine::Ref<engine::ParticleEffect>>, emoji, engine::Hidden{});
    TT_FIELD(bool, emojiAvailable, engine::Hidden{}) = false;  // a burst may play now

    void OnCreate() override;      // registers in the hub
    void OnFirstFrame() override;  // starts the availability clock

    /// A money popup 6 units above `pos`, unrotated and without a parent.
    void CollectPeep(const engine::Vec3& pos);
    /// One emoji burst, when the clock allows one.
    void Emoji();

private:
    engine::Routine EmojiAvailability();
};

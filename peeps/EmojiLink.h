#pragma once
// Hands the emoji effects of a scene object near the store to the popup manager at its first frame.
// The effects are children of one common parent, whose position is the centre of the bursts.
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace engine {
class ParticleEffect;
}  // namespace engine

class EmojiLink : public engine::Behaviour {
public:
    TT_COMPONENT(EmojiLink);
    TT_FIELD(std::vector<engine::Ref<engine::ParticleEffect>>, emoji);

    void OnFirstFrame() override;
};

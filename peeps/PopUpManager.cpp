/*
 * Clones money popups on request and limits emoji bursts with one flag, emojiAvailable. Emoji
 * clears the flag and the EmojiAvailability routine raises it again at its next tick; a request
 * made in between is dropped, not queued.
 */
#include "peeps/PopUpManager.h"

#include "engine/core/Random.h"
#include "engine/render/ParticleEffect.h"
#include "game/Hub.h"

namespace {
constexpr float kPopupHeight = 6;     // units above the collected peep
constexpr float kEmojiTick = 0.25f;   // seconds of game time between chances of a burst
constexpr float kEmojiSpreadX = 3;    // units either side of the effects' parent
constexpr float kEmojiSpreadZ = 1.5f;
}  // namespace

void PopUpManager::OnCreate() { registerInHub(*this); }

void PopUpManager::OnFirstFrame() { startRoutine(EmojiAvailability()); }

void PopUpManager::CollectPeep(const engine::Vec3& pos) {
    instantiate(moneyPopup, engine::Vec3(pos.x, pos.y + kPopupHeight, pos.z), engine::identityRotation());
}

void PopUpManager::Emoji() {
    if (!emojiAvailable || emoji.empty()) return;
    // The upper bound is exclusive: four effects give an index from 0 to 3.
    const int index = random().range(0, static_cast<int>(emoji.size()));
    engine::ParticleEffect* first = emoji.front().get();
    engine::Vec3 centre(0, 0, 0);
    if (first) {
        // Bursts move the effects themselves, so the centre is taken from their parent, which does
        // not move with them.
        const engine::Transform* parent = first->transform().parent();
        centre = parent ? parent->position() : first->transform().position();
    }
    const float dx = random().range(-kEmojiSpreadX, kEmojiSpreadX);
    const float dz = random().range(-kEmojiSpreadZ, kEmojiSpreadZ);
    if (engine::ParticleEffect* effect = emoji[static_cast<size_t>(index)].get()) {
        effect->transform().setPosition(engine::Vec3(centre.x + dx, centre.y, centre.z + dz));
        effect->play();
    }
    // The tick is used up even when the chosen effect no longer exists and nothing played.
    emojiAvailable = false;
}

engine::Routine PopUpManager::EmojiAvailability() {
    for (;;) {
        // The clock runs on regardless of bursts: after one at 0.30 s the next is possible at
        // about 0.50 s, not 0.55 s.
        co_await engine::seconds(kEmojiTick);
        if (!emojiAvailable) emojiAvailable = true;
    }
}

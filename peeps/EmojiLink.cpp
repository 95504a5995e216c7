/*
 * Replaces the popup manager's effect list with this object's own; without a manager nothing
 * happens.
 */
#include "peeps/EmojiLink.h"

#include "engine/render/ParticleEffect.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "peeps/PopUpManager.h"

void EmojiLink::OnFirstFrame() {
    if (PopUpManager* popups = hub().popUpManager.get()) popups->emoji = emoji;
}

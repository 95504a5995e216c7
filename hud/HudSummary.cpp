/*
 * Turns the HUD's references into plain JSON values through small helpers that each accept an
 * unset reference.
 */
#include "hud/HudSummary.h"

#include <nlohmann/json.hpp>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "hud/UI_Manager.h"

namespace {

std::string textOf(const engine::Ref<engine::Text>& label) {
    const engine::Text* t = label.get();
    return t ? t->text() : std::string();
}

// An active object under an inactive parent counts as not shown.
bool shown(const engine::Ref<engine::GameObject>& obj) {
    const engine::GameObject* o = obj.get();
    return o && o->activeInHierarchy();
}

// Reads the group's own opacity; a parent group's is not multiplied in.
float alphaOf(const engine::Ref<engine::CanvasGroup>& group) {
    const engine::CanvasGroup* g = group.get();
    return g ? g->alpha : 0.0f;
}

}  // namespace

nlohmann::json hudFigures(const UI_Manager* hud) {
    // Becomes JSON null, and keeps the reads below off a null pointer.
    if (!hud) return nullptr;
    return {{"cash", textOf(hud->cashTxt)},
            {"level", textOf(hud->levelText)},
            {"restartShown", shown(hud->restartButton)},
            {"nextShown", shown(hud->nextButton)},
            {"victoryShown", shown(hud->victory)},
            {"fluxBarAlpha", alphaOf(hud->timeFluxBarCanv)},
            {"clockAlpha", alphaOf(hud->timeFluxClockCanv)}};
}

#pragma once
// What a player would see of the level's HUD, for a run's summary (towertaxi --summary).
#include <nlohmann/json_fwd.hpp>

class UI_Manager;

/// {"cash": the cash label's text, "level": the level label's text, "restartShown", "nextShown",
/// "victoryShown": whether each is on screen (active in the hierarchy), "fluxBarAlpha", "clockAlpha":
/// the opacities of the flux bar's and the clock's groups}. A reference the HUD lacks reads as "" /
/// false / 0; null when there is no HUD.
nlohmann::json hudFigures(const UI_Manager* hud);

#pragma once
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/Runs.h"

namespace app {

/// The run's figures as one JSON object: frames, gameSeconds, wallSeconds, scene, and the game's own.
nlohmann::json runSummary(Session& session, const RunStats& stats);

}  // namespace app

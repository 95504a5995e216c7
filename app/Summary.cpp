/*
 * Joins the loop's counts with figures read from the engine, which must still exist.
 */
#include "app/Summary.h"

#include "game/RunSummary.h"

namespace app {

nlohmann::json runSummary(Session& session, const RunStats& stats) {
    engine::Engine& e = *session.engine;
    nlohmann::json s = nlohmann::json::object();
    s["frames"] = stats.frames;
    // Simulated time: 600 headless frames of 1/60 s give about 10, however fast they ran.
    s["gameSeconds"] = e.time().time();
    s["wallSeconds"] = stats.wallSeconds;
    s["scene"] = e.activeSceneIndex();
    s["sceneName"] = e.activeSceneName();
    game::addGameFigures(e, s);
    return s;
}

}  // namespace app

// What a run has done, as the hub counts it across scene loads for --levels and the summary: levels
// won through the next button, restarts, and passengers delivered into a store.
#include <nlohmann/json.hpp>

#include "LevelWorld.h"
#include "game/RunSummary.h"

using leveltest::LevelWorld;

TEST(RunTally, CountsWinsAndRestartsAcrossSceneLoads) {
    LevelWorld w;
    w.start();
    w.frame();
    ASSERT_NE(w.hub(), nullptr);
    EXPECT_EQ(w.hub()->tally.levelsWon, 0);
    w.levels()->RestartScene();
    w.frame();
    w.levels()->LoadNextScene();
    w.frame();
    w.levels()->LoadNextScene();
    w.frame();
    w.levels()->RestartScene();
    w.frame();
    EXPECT_EQ(w.hub()->tally.levelsWon, 2);
    EXPECT_EQ(w.hub()->tally.restarts, 2);

    w.hub()->tally.passengersDelivered = 7;
    w.settings->setInt("cash", 35);
    nlohmann::json s = nlohmann::json::object();
    game::addGameFigures(w.engine, s);
    EXPECT_EQ(s["levelsWon"], 2);
    EXPECT_EQ(s["restarts"], 2);
    EXPECT_EQ(s["passengersDelivered"], 7);
    EXPECT_EQ(s["cashSaved"], 35);
    EXPECT_EQ(s["levelsPlayed"], 3);
}

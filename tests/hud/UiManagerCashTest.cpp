// The HUD's cash and level labels: the balance starts from the hub's cash, a change is written to the
// label and into the hub on the HUD's next frame, and the level label counts the levels played.
#include <gtest/gtest.h>

#include "HudWorld.h"
#include "engine/content/Registry.h"
#include "app/GameSetup.h"

namespace hudtest {
namespace {

TEST(HudCash, ARunStartingAtZeroKeepsTheAuthoredLabelUntilTheBalanceChanges) {
    HudWorld w;
    w.startLevel();
    w.frames(30);
    EXPECT_EQ(w.hud.ui->currentBalance, 0);
    EXPECT_EQ(w.hud.cash->text(), kAuthoredCash);

    w.hud.ui->currentBalance += 2;  // a peep driven through
    EXPECT_EQ(w.hub()->cash, 0) << "copied into the hub by the HUD's frame, not at once";
    w.frame();
    EXPECT_EQ(w.hud.cash->text(), "2");
    EXPECT_EQ(w.hub()->cash, 2);
    EXPECT_EQ(w.settings->getInt("cash"), 0) << "the hub saves only when a level is won";
}

TEST(HudCash, TheBalanceStartsFromTheHubsCash) {
    HudWorld w;
    w.settings->setInt("cash", 40);
    w.startLevel();
    EXPECT_EQ(w.hud.ui->currentBalance, 40);
    EXPECT_EQ(w.hud.cash->text(), "40");
    EXPECT_EQ(w.hub()->cash, 40);
}

TEST(HudCash, SeveralPickupsBetweenTwoFramesShowAsOneJump) {
    HudWorld w;
    w.startLevel();
    std::vector<std::string> shown;
    w.hud.ui->currentBalance += 2;
    w.hud.ui->currentBalance += 2;
    w.hud.ui->currentBalance += 5;  // two peeps and a shopper before the HUD's next frame
    for (int i = 0; i < 3; ++i) {
        w.frame();
        shown.push_back(w.hud.cash->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"9", "9", "9"}));
    EXPECT_EQ(w.hub()->cash, 9);
}

TEST(HudCash, ARestartDropsTheMoneyOfTheUnfinishedLevel) {
    HudWorld w;
    w.settings->setInt("cash", 10);
    w.startLevel();
    w.hud.ui->currentBalance += 6;
    w.frame();
    ASSERT_EQ(w.hub()->cash, 16);
    w.hud.ui->RestartScene();
    w.frames(2);  // the reload, then the new HUD's first frame
    EXPECT_EQ(w.engine.activeSceneName(), "Level1");
    EXPECT_EQ(w.hud.ui->currentBalance, 10);
    EXPECT_EQ(w.hud.cash->text(), "10");
}

TEST(HudLevel, TheLabelShowsTheLevelsPlayedNotTheScene) {
    struct Case {
        int savedLevel, savedPlayed;
        const char* scene;
        const char* label;
    };
    const Case cases[] = {
        {0, 0, "Level1", "Level 1"},   // a fresh install
        {3, 7, "Level3", "Level 7"},   // the seventh level played, on the third scene
        {0, 5, "Level1", "Level 1"},   // no level saved: both counts start again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HudWorld w;
        w.settings->setInt("Level", c.savedLevel);
        w.settings->setInt("Levels_Played", c.savedPlayed);
        w.startLevel();
        EXPECT_EQ(w.engine.activeSceneName(), c.scene);
        EXPECT_EQ(w.hud.level->text(), c.label);
    }
}

TEST(HudLevel, TheLabelKeepsCountingAfterTheLastScene) {
    HudWorld w;
    w.settings->setInt("Level", 3);
    w.settings->setInt("Levels_Played", 3);
    w.startLevel();
    for (int played = 4; played <= 6; ++played) {
        w.hud.ui->NextScene();
        w.frames(2);
        EXPECT_EQ(w.engine.activeSceneName(), "Level3") << "the last level is played again";
        EXPECT_EQ(w.hud.level->text(), "Level " + std::to_string(played));
    }
}

TEST(HudLevel, NextSceneGoesOnThroughTheLevelManager) {
    HudWorld w;
    w.startLevel();
    w.hud.ui->NextScene();
    w.frames(2);
    EXPECT_EQ(w.engine.activeSceneName(), "Level2");
    EXPECT_EQ(w.levels()->levelsPlayed, 2);
    EXPECT_EQ(w.settings->getInt("Level"), 2);
    EXPECT_EQ(w.hud.level->text(), "Level 2");
    EXPECT_EQ(w.hub()->uiManager.get(), w.hud.ui) << "the new level's HUD registered in the hub";
}

// Nothing in the game calls it; content may bind it. It counts the balance up over 0.3 s, one tween
// at a time, and leaves the label at the balance.
TEST(HudCash, TweenBalanceRunsOneCountAtATimeAndEndsAtTheBalance) {
    app::registerAllTypes();
    const engine::CommandInfo* tweenBalance = engine::Registry::global().find("UI_Manager")->findCommand("TweenBalance");
    ASSERT_NE(tweenBalance, nullptr);

    HudWorld w;
    w.startLevel();
    w.frames(40);  // the clock's fade-in is over; its pulse runs on
    const size_t before = w.engine.tweens().count();
    w.hud.ui->currentBalance = 25;
    tweenBalance->invoke(*w.hud.ui);
    tweenBalance->invoke(*w.hud.ui);  // a count is running: ignored
    EXPECT_EQ(w.engine.tweens().count(), before + 1);
    w.frames(30);  // half a second
    EXPECT_EQ(w.engine.tweens().count(), before);
    EXPECT_EQ(w.hud.cash->text(), "25");
    EXPECT_EQ(w.hub()->cash, 25);
    // The count is over: the next one may start.
    w.hud.ui->currentBalance = 30;
    tweenBalance->invoke(*w.hud.ui);
    EXPECT_EQ(w.engine.tweens().count(), before + 1);
}

TEST(HudLevel, WithoutALevelManagerTheButtonsOnlySaySo) {
    HudWorld w;
    w.startLevel();
    w.engine.destroyImmediate(w.levels()->gameObject());
    ASSERT_EQ(LevelManager::Instance(), nullptr);
    w.hud.ui->RestartScene();
    w.hud.ui->NextScene();
    w.frame();
    EXPECT_EQ(w.engine.activeSceneName(), "Level1");
    EXPECT_EQ(w.linesContaining("there is no level manager"), 2u);
}

}  // namespace
}  // namespace hudtest

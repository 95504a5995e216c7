// The real levels' HUD, played headless: every level shows its canvas, the first level alone its
// tutorial, the props move, and a finger (scripted or the autopilot's) presses the HUD's buttons
// without steering the van.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "hud/PropMovementScript.h"
#include "hud/UI_Manager.h"
#include "tests/scene/HeadlessGame.h"

namespace {

using scenetest::HeadlessGame;

UI_Manager& hudOf(HeadlessGame& game) {
    UI_Manager* ui = game.hub() ? game.hub()->uiManager.get() : nullptr;
    if (!ui) throw std::runtime_error("the level has no HUD in the hub");
    return *ui;
}

/// The centre of a HUD button on the canvas's screen (window pixels).
engine::Vec2 centreOf(HeadlessGame& game, const engine::Ref<engine::GameObject>& button) {
    const engine::UiCanvas* canvas = engine::UiCanvas::of(game.engine());
    return button->getComponent<engine::Button>()->screenRect(canvas->screen()).center();
}

TEST(LevelHud, EveryLevelShowsItsHudAndOnlyTheFirstItsTutorial) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        HeadlessGame game("hud-level-" + std::to_string(level), level);
        ASSERT_TRUE(game.ok());
        game.frames(40);  // the level loads; the clock has faded in
        ASSERT_EQ(game.engine().activeSceneName(), "Level" + std::to_string(level));
        UI_Manager& ui = hudOf(game);
        for (const auto* ref : {&ui.restartButton, &ui.nextButton, &ui.rewindImg, &ui.victory, &ui.victoryParticles,
                                &ui.tapToRelease})
            EXPECT_TRUE(*ref);
        EXPECT_TRUE(ui.timeFluxBarCanv && ui.timeFluxClockCanv && ui.clockImg && ui.timeSlider && ui.cashTxt &&
                    ui.levelText);
        EXPECT_EQ(static_cast<bool>(ui.tutorialCanvas), level == 1);
        EXPECT_EQ(ui.restartButton->getComponent<engine::Button>()->onPress.text(), "Canvas:UI_Manager.RestartScene");
        EXPECT_EQ(ui.nextButton->getComponent<engine::Button>()->onPress.text(), "Canvas:UI_Manager.NextScene");
        if (level == 1) {
            EXPECT_TRUE(ui.tutorialCanvas->activeInHierarchy());
        }

        const nlohmann::json expected = {{"cash", "0"},          {"level", "Level " + std::to_string(level)},
                                       {"restartShown", false}, {"nextShown", false},
                                       {"victoryShown", false}, {"fluxBarAlpha", 0.0},
                                       {"clockAlpha", 1.0}};
        EXPECT_EQ(game.figures()["hud"], expected);
        EXPECT_FALSE(ui.rewindImg->activeInHierarchy());
        EXPECT_FALSE(ui.tapToRelease->activeInHierarchy());
        EXPECT_FALSE(ui.victoryParticles->activeInHierarchy());
    }
}

TEST(LevelHud, TheSummaryTellsWhatTheEndOfARunShows) {
    HeadlessGame game("hud-summary");
    ASSERT_TRUE(game.ok());
    game.frames(2);
    UI_Manager& ui = hudOf(game);
    ui.currentBalance = 14;
    ui.ShowRestartButton();
    ui.ShowTimeFlux();
    ui.ClockCharging();
    game.frames(40);
    nlohmann::json hud = game.figures()["hud"];
    EXPECT_EQ(hud["cash"], "14");
    EXPECT_EQ(hud["restartShown"], true);
    EXPECT_EQ(hud["fluxBarAlpha"], 1.0);
    EXPECT_EQ(hud["clockAlpha"], 0.0);
    ui.ShowVictory();
    ui.ShowNextButton();
    hud = game.figures()["hud"];
    EXPECT_EQ(hud["victoryShown"], true);
    EXPECT_EQ(hud["nextShown"], true);
    EXPECT_TRUE(ui.victoryParticles->activeInHierarchy());
}

TEST(LevelHud, TheFirstPressHidesTheTutorialOfTheFirstLevel) {
    HeadlessGame game("hud-tutorial");
    ASSERT_TRUE(game.ok());
    engine::ScriptedInput& finger = game.useScriptedFinger();
    game.frames(10);
    UI_Manager& ui = hudOf(game);
    ASSERT_TRUE(ui.tutorialCanvas->activeSelf());
    finger.press(270);
    game.frame();
    EXPECT_FALSE(ui.tutorialCanvas->activeSelf());
    EXPECT_TRUE(game.van()->move);
}

// Holding the finger on the restart button is not a press for the van: it keeps waiting, and the
// button reloads the level when the finger comes up on it.
TEST(LevelHud, AFingerOnTheRestartButtonRestartsAndNeverStartsTheVan) {
    HeadlessGame game("hud-restart");
    ASSERT_TRUE(game.ok());
    engine::ScriptedInput& finger = game.useScriptedFinger();
    game.frames(10);
    UI_Manager& ui = hudOf(game);
    ui.ShowRestartButton();
    engine::GameObject* oldVan = &game.van()->gameObject();
    const engine::Vec2 at = centreOf(game, ui.restartButton);
    finger.press(at.x, at.y);
    for (int i = 0; i < 20; ++i) {
        game.frame();
        ASSERT_FALSE(game.van()->move) << "frame " << i;
        ASSERT_TRUE(ui.tutorialCanvas->activeSelf());
    }
    finger.release();
    game.frame();  // the press reloads the level at the end of this frame
    EXPECT_EQ(game.engine().activeSceneName(), "Level1");
    ASSERT_NE(game.van(), nullptr);
    EXPECT_NE(&game.van()->gameObject(), oldVan) << "a new level scene";
    EXPECT_FALSE(game.figures()["hud"]["restartShown"].get<bool>()) << "a new HUD, buttons hidden again";
}

// The other ways a finger meets the button: slid off before it lets go (no restart, and still no
// steer), down beside it (a steer: the van starts), and down where the button is while it is hidden.
TEST(LevelHud, OnlyATouchThatStartsOnAShownButtonIsTheButtons) {
    struct Case {
        const char* name;
        bool shown;
        float dx;         // where the finger goes down, from the button's centre (window pixels)
        bool slideOff;    // moved well away before it is lifted
        bool restarts, vanStarts;
    };
    const Case cases[] = {
        {"slid off before letting go", true, 0, true, false, false},
        {"down beside the button", true, 200, false, false, true},
        {"down on the hidden button", false, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame game(std::string("hud-touch-") + (c.shown ? "shown" : "hidden") + std::to_string(c.dx));
        ASSERT_TRUE(game.ok());
        engine::ScriptedInput& finger = game.useScriptedFinger();
        game.frames(10);
        UI_Manager& ui = hudOf(game);
        if (c.shown) ui.ShowRestartButton();
        engine::GameObject* van = &game.van()->gameObject();
        const engine::Vec2 at = centreOf(game, ui.restartButton);
        finger.press(at.x + c.dx, at.y);
        game.frame();
        if (c.slideOff) {
            finger.moveTo(at.x, at.y - 300);
            game.frame();
        }
        EXPECT_EQ(game.van()->move, c.vanStarts);
        finger.release();
        game.frames(2);
        EXPECT_EQ(&game.van()->gameObject() != van, c.restarts) << "the level reloaded";
    }
}

TEST(LevelHud, TheAutopilotTapsNextOnceItIsShown) {
    HeadlessGame game("hud-autopilot-next");
    ASSERT_TRUE(game.ok());
    game.useAutopilot();
    game.frames(120);  // the autopilot has started the van and steers
    ASSERT_TRUE(game.van()->move);
    hudOf(game).ShowNextButton();
    ASSERT_TRUE(game.runUntil([&] { return game.engine().activeSceneName() == "Level2"; }, 5));
    EXPECT_EQ(LevelManager::Instance()->levelsPlayed, 2);
    game.frame();  // the new HUD's first frame
    EXPECT_EQ(game.figures()["hud"]["level"], "Level 2");
    // In the new level the bot presses again to start the van, as a player would.
    ASSERT_TRUE(game.runUntil([&] { return game.van() && game.van()->move; }, 120));
}

TEST(LevelHud, PropsMoveAlongAndTheSailsTurn) {
    HeadlessGame game("hud-props");
    ASSERT_TRUE(game.ok());
    game.frames(2);
    engine::GameObject* props = game.engine().find("Props");
    ASSERT_NE(props, nullptr);
    std::vector<PropMovementScript*> found;
    props->getComponentsInChildren(found);
    ASSERT_GE(found.size(), 4u);
    std::vector<engine::Vec3> before, anglesBefore;
    for (PropMovementScript* p : found) {
        before.push_back(p->transform().position());
        anglesBefore.push_back(p->transform().localEulerAngles());
    }
    game.frames(30);
    int moved = 0, turned = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        moved += found[i]->isMoving && found[i]->transform().position() != before[i];
        turned += found[i]->isRotating && found[i]->transform().localEulerAngles() != anglesBefore[i];
        EXPECT_TRUE(found[i]->isMoving || found[i]->isRotating);
    }
    EXPECT_GE(moved, 4);
    EXPECT_GE(turned, 2);
}

}  // namespace

// The HUD's time-flux display and its shown and hidden objects: the bar follows the charge, the four
// fades, the clock's pulse (one at a time) and its reset, and the objects the commands switch.
#include <gtest/gtest.h>

#include <algorithm>

#include "HudWorld.h"

namespace hudtest {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(HudFlux, TheBarFollowsTheFluxCharge) {
    struct Case {
        float charge, bar;
    };
    // The bar's range is 0..1: a charge pushed past 1 (peeps seated while refilling) shows full.
    const Case cases[] = {{0.4f, 0.4f}, {0, 0}, {1, 1}, {1.3f, 1}, {0.75f, 0.75f}};
    HudWorld w;
    w.startLevel();
    for (const Case& c : cases) {
        w.hud.time->fluxCharge = c.charge;
        w.frame();
        EXPECT_FLOAT_EQ(w.hud.bar->value(), c.bar) << "charge " << c.charge;
    }
}

TEST(HudFlux, WithoutATimeManagerTheBarIsLeftAsAuthored) {
    HudWorld w;
    w.startLevel();
    w.engine.destroyImmediate(w.hud.time->gameObject());
    w.hud.bar->setValue(0.3f);
    w.frames(5);
    EXPECT_FLOAT_EQ(w.hud.bar->value(), 0.3f);
}

TEST(HudFlux, EachFadeReachesItsEndInHalfASecond) {
    struct Case {
        const char* name;
        void (UI_Manager::*command)();
        bool bar;   // the bar's group, else the clock's
        float start, end;
    };
    const Case cases[] = {
        {"ShowTimeFlux", &UI_Manager::ShowTimeFlux, true, 0, 1},
        {"HideTimeFlux", &UI_Manager::HideTimeFlux, true, 1, 0},
        {"ClockReady", &UI_Manager::ClockReady, false, 0, 1},
        {"ClockCharging", &UI_Manager::ClockCharging, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudWorld w;
        w.startLevel();
        w.frames(40);  // the first frame's ClockReady has finished
        engine::CanvasGroup* group = c.bar ? w.hud.barGroup : w.hud.clockGroup;
        group->alpha = c.start;
        (w.hud.ui->*c.command)();
        w.frames(15);  // a quarter of a second: on its way
        EXPECT_GT(std::min(group->alpha, 1 - group->alpha), 0.05f) << group->alpha;
        w.frames(16);
        EXPECT_EQ(group->alpha, c.end);
    }
}

TEST(HudFlux, ALevelStartsReadyWithTheClockShownAndTheBarAsAuthored) {
    HudWorld w;
    w.startLevel();
    w.frames(40);
    EXPECT_EQ(w.hud.clockGroup->alpha, 1);
    EXPECT_EQ(w.hud.barGroup->alpha, 0);
}

/// The clock's x scale over `seconds`, sampled every frame.
std::vector<float> clockScales(HudWorld& w, float seconds) {
    std::vector<float> out;
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        w.frame();
        out.push_back(w.hud.clock->transform().localScale().x);
    }
    return out;
}

TEST(HudClock, TheClockPulsesToATimesItsAuthoredScaleOneSecondEachWay) {
    HudWorld w;
    w.startLevel();  // authored scale 2: the pulse runs between 2 and 2.4
    std::vector<float> s = clockScales(w, 4);
    auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    EXPECT_NEAR(*hi, 2.4f, 0.01f);
    EXPECT_NEAR(*lo, 2.0f, 0.02f);
    // Largest near 1 s and 3 s after the start, back at the authored scale near 2 s.
    EXPECT_NEAR(s[58], 2.4f, 0.01f);
    EXPECT_NEAR(s[118], 2.0f, 0.02f);
    EXPECT_NEAR(s[178], 2.4f, 0.01f);
}

TEST(HudClock, ChargingStopsThePulseAtTheAuthoredScale) {
    HudWorld w;
    w.startLevel();
    w.frames(25);  // mid pulse
    ASSERT_GT(w.hud.clock->transform().localScale().x, 2.05f);
    w.hud.ui->ShowTimeFlux();
    w.hud.ui->ClockCharging();
    EXPECT_EQ(w.hud.clock->transform().localScale(), engine::Vec3(2, 2, 1));
    for (float x : clockScales(w, 2)) EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(w.hud.clockGroup->alpha, 0);
    EXPECT_EQ(w.hud.barGroup->alpha, 1);

    // Recharged: the bar goes, the clock comes back pulsing.
    w.hud.ui->HideTimeFlux();
    w.hud.ui->ClockReady();
    std::vector<float> s = clockScales(w, 2);
    EXPECT_NEAR(*std::max_element(s.begin(), s.end()), 2.4f, 0.01f);
    EXPECT_EQ(w.hud.barGroup->alpha, 0);
}

TEST(HudClock, OnlyOnePulseRunsWhateverCallsClockReady) {
    HudWorld w;
    w.startLevel();
    w.frames(25);
    w.hud.ui->ClockReady();  // without a ClockCharging in between
    w.frames(10);
    w.hud.ui->ClockCharging();
    for (float x : clockScales(w, 2)) EXPECT_EQ(x, 2.0f) << "a pulse left running";
    // And a fresh pulse after ClockReady stays between the authored scale and 1.2 times it.
    w.hud.ui->ClockReady();
    w.hud.ui->ClockReady();
    std::vector<float> s = clockScales(w, 3);
    auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    EXPECT_GE(*lo, 2.0f - 1e-4f);
    EXPECT_NEAR(*hi, 2.4f, 0.01f);
}

TEST(HudObjects, CommandsShowAndHideTheirObjects) {
    struct Case {
        const char* name;
        void (UI_Manager::*command)();
        engine::GameObject* Hud::*object;
        bool active;
    };
    const Case cases[] = {
        {"ShowRestartButton", &UI_Manager::ShowRestartButton, &Hud::restart, true},
        {"ShowNextButton", &UI_Manager::ShowNextButton, &Hud::next, true},
        {"ShowRewind", &UI_Manager::ShowRewind, &Hud::rewind, true},
        {"HideRewind", &UI_Manager::HideRewind, &Hud::rewind, false},
        {"TapToReleaseShow", &UI_Manager::TapToReleaseShow, &Hud::tapToRelease, true},
        {"TapToReleaseHide", &UI_Manager::TapToReleaseHide, &Hud::tapToRelease, false},
        {"DisableTutorialCanv", &UI_Manager::DisableTutorialCanv, &Hud::tutorial, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudWorld w;
        w.startLevel();
        engine::GameObject* obj = w.hud.*c.object;
        obj->setActive(!c.active);
        (w.hud.ui->*c.command)();
        EXPECT_EQ(obj->activeSelf(), c.active);
        w.frames(3);
        EXPECT_EQ(obj->activeSelf(), c.active) << "the HUD's frames leave it as it was told";
    }
}

TEST(HudObjects, TheVictoryShowsTheBannerAndItsParticles) {
    HudWorld w;
    w.startLevel();
    w.hud.ui->ShowVictory();
    w.hud.ui->ShowNextButton();
    EXPECT_TRUE(w.hud.victory->activeSelf());
    EXPECT_TRUE(w.hud.particles->activeSelf());
    EXPECT_TRUE(w.hud.next->activeSelf());
    EXPECT_FALSE(w.hud.restart->activeSelf());
}

}  // namespace
}  // namespace hudtest

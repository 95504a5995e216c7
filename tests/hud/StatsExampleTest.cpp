// The survival stats example: thirst and hunger fall, the bars follow them (found by name when not
// set), and the player dies when either reaches zero, with the death message logged every frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "hud/StatsExample.h"

namespace {

// The tests run the stats script in whole frames and check its fields, the bars and the captured
// log. The bars are created before the player, under the names the script looks for, and author
// sets the maxima and rates before the first frame, when the stats start full. Each frame lowers
// the living player's stats by rate times frame time, shows them on the bars and logs the thirst,
// and a stat at or below zero brings the death message.
constexpr float kFrame = 0.25f;  // quarter seconds: the stats fall by exact binary fractions

// The order of the members matters: the log comes before the engine so that it records from the
// start and outlives it, and the engine comes before the bars because bar() creates objects in it.
struct StatsWorld {
    StatsWorld() { engine::setTerminalLogLevel(spdlog::level::err); }
    engine::LogCapture log;
    engine::Engine engine;
    engine::Slider& hungerBar = bar("HungerBar");
    engine::Slider& thirstBar = bar("Thirst Bar");
    engine::GameObject& player = engine.createObject("Player");
    StatsExample& stats = player.addComponent<StatsExample>();

    engine::Slider& bar(const char* name) { return engine.createObject(name).addComponent<engine::Slider>(); }
    void frame() { engine.runFrame(kFrame); }
    size_t deaths() const { return log.count(StatsExample::kDeathMessage); }
};

// Call this before the first frame, since the stats take their starting values from the maxima
// then.
void author(StatsExample& s, float thirst, float hunger, float thirstRate, float hungerRate) {
    s.maxHealth = 100;
    s.maxThirst = thirst;
    s.maxHunger = hunger;
    s.thirstInRate = thirstRate;
    s.hungerInRate = hungerRate;
}

TEST(StatsExample, StatsFallAtTheirRatesAndTheBarsFoundByNameFollowThem) {
    StatsWorld w;
    author(w.stats, 80, 60, 2, 4);
    w.frame();
    EXPECT_EQ(w.stats.health, 100);
    EXPECT_EQ(w.stats.thirst, 79.5f);
    EXPECT_EQ(w.stats.hunger, 59);
    // The bar shows a hundredth of the thirst, not its share of the maximum: 79.5 gives 0.795,
    // while 79.5 / 80 would be about 0.99.
    EXPECT_FLOAT_EQ(w.thirstBar.value(), 0.795f);
    EXPECT_FLOAT_EQ(w.hungerBar.value(), 0.59f);
    w.frame();
    EXPECT_EQ(w.stats.thirst, 79);
    EXPECT_FALSE(w.stats.playerDead);
    // The thirst of each frame is a log line of its own, in its shortest decimal text.
    EXPECT_EQ(w.log.count("79.5"), 1u);
    // The earlier line "79.5" is not counted here, so count compares whole lines and does not
    // search within them.
    EXPECT_EQ(w.log.count("79"), 1u);
    EXPECT_EQ(w.deaths(), 0u);
}

TEST(StatsExample, AStatEndsBelowZeroAndBothStopFalling) {
    StatsWorld w;
    author(w.stats, 1, 50, 6, 1);  // 1.5 thirst a frame
    w.frame();
    EXPECT_EQ(w.stats.thirst, -0.5f) << "the last fall is not clamped";
    EXPECT_TRUE(w.stats.playerDead);
    EXPECT_EQ(w.deaths(), 1u);
    // Hunger is read after the fatal frame, so the check holds whether or not it still fell in
    // that frame.
    const float hunger = w.stats.hunger;
    for (int i = 0; i < 3; ++i) w.frame();
    EXPECT_EQ(w.stats.thirst, -0.5f);
    EXPECT_EQ(w.stats.hunger, hunger);
    // One message from the fatal frame and one from each of the three after it.
    EXPECT_EQ(w.deaths(), 4u) << "the death message again every frame";
    EXPECT_EQ(w.log.count("-0.5"), 4u);
}

TEST(StatsExample, BothStatsAtZeroLogTheDeathTwiceAFrame) {
    StatsWorld w;
    // 0.5 - 2 * 0.25 and 0.25 - 1 * 0.25 are both exactly 0, which already counts as dead. Each
    // stat is checked on its own, hence two messages a frame.
    author(w.stats, 0.5f, 0.25f, 2, 1);  // both reach 0 in the first frame
    w.frame();
    EXPECT_EQ(w.stats.thirst, 0);
    EXPECT_EQ(w.stats.hunger, 0);
    EXPECT_EQ(w.deaths(), 2u);
    w.frame();
    EXPECT_EQ(w.deaths(), 4u);
}

TEST(StatsExample, DrinkingRaisesThirstPastItsMaximumButDoesNotRevive) {
    StatsWorld w;
    author(w.stats, 10, 10, 0, 0);
    w.frame();
    w.stats.Drink(25);
    EXPECT_EQ(w.stats.thirst, 35);
    // Drink changes the stat at once, 10 + 25 = 35, but the bar is written only in a frame and
    // still shows 10 as 0.1.
    EXPECT_FLOAT_EQ(w.thirstBar.value(), 0.1f) << "the bar follows at the next frame";
    w.frame();
    EXPECT_FLOAT_EQ(w.thirstBar.value(), 0.35f);

    w.stats.Die();
    w.stats.Drink(50);
    w.frame();
    EXPECT_TRUE(w.stats.playerDead);
    EXPECT_EQ(w.stats.thirst, 85);
    EXPECT_EQ(w.deaths(), 1u) << "Die logs once; a dead player with stats above 0 logs no more";
}

TEST(StatsExample, BarsNeitherSetNorFoundAreSkipped) {
    engine::setTerminalLogLevel(spdlog::level::err);
    // A bare engine is used because StatsWorld would supply bars that the script finds by name.
    engine::Engine engine;
    StatsExample& stats = engine.createObject("Player").addComponent<StatsExample>();
    author(stats, 5, 5, 4, 4);
    for (int i = 0; i < 4; ++i) engine.runFrame(kFrame);
    EXPECT_FALSE(stats.hungerBar);
    EXPECT_FALSE(stats.thirstBar);
    // Four frames take 4 * 0.25 * 4 = 4 from 5. The stats end above zero, so no death cuts the
    // fall short.
    EXPECT_EQ(stats.thirst, 1);
    EXPECT_EQ(stats.hunger, 1);
}

TEST(StatsExample, SetBarsAreUsedAndNamedOnesLeftAlone) {
    StatsWorld w;
    engine::Slider& own = w.bar("Own");
    w.stats.thirstBar = &own;
    author(w.stats, 50, 50, 0, 0);
    // With no thirst rate the script would write 0.5, so a bar still at 0.2 after the frame was
    // not touched. The hunger bar is left unset and is still found by name.
    w.thirstBar.setValue(0.2f);
    w.frame();
    EXPECT_FLOAT_EQ(own.value(), 0.5f);
    EXPECT_FLOAT_EQ(w.thirstBar.value(), 0.2f);
    EXPECT_FLOAT_EQ(w.hungerBar.value(), 0.5f);
}

}  // namespace

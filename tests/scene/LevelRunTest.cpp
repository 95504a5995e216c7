// The real content played headless: the start scene loads the saved level, the autopilot drives
// level 1 to the store, and the road and scenery stay bounded however long the level is.
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "tests/scene/HeadlessGame.h"

namespace {

using scenetest::HeadlessGame;

constexpr int kLevelFrameCap = 60 * 120;  // two minutes of play: level 1 at full speed takes about 20 s

/// The store's root, or nullptr before it is placed.
engine::GameObject* store(engine::Engine& e) {
    for (engine::GameObject* o : e.rootObjects())
        if (o->name() == "Store" && !o->isDestroying()) return o;
    return nullptr;
}

TEST(LevelRun, TheBuildListIsTheStartSceneAndThreeLevelsOfGrowingLength) {
    HeadlessGame game("build-list");
    ASSERT_TRUE(game.ok());
    EXPECT_EQ(game.engine().buildList(), (std::vector<std::string>{"Start", "Level1", "Level2", "Level3"}));

    float previous = 0;
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        game.engine().loadSceneNow(game.engine().buildList()[level]);
        ASSERT_NE(game.road(), nullptr);
        ASSERT_NE(game.van(), nullptr);
        EXPECT_GT(game.road()->storeSpawnDistance, previous + 200);
        previous = game.road()->storeSpawnDistance;
    }
}

TEST(LevelRun, AFreshSaveStartsLevelOneWithItsRoadVanAndScenery) {
    HeadlessGame game("fresh");
    ASSERT_TRUE(game.ok());
    game.frame();  // the start scene's first frame asks for the saved level
    game.frame();  // the level's first frame lays the road and fills the roadside
    EXPECT_EQ(game.engine().activeSceneName(), "Level1");
    EXPECT_TRUE(game.log.contains("Send level start 1"));
    ASSERT_NE(game.van(), nullptr);
    ASSERT_NE(game.road(), nullptr);
    engine::Json f = game.figures();
    EXPECT_EQ(f["currentLevel"], 1);
    EXPECT_EQ(f["levelsPlayed"], 1);
    EXPECT_GE(f["segmentsActive"].get<int>(), 10);
    EXPECT_GT(f["sceneryAlive"].get<int>(), 10);
    EXPECT_FALSE(f["storeSpawned"].get<bool>());
    EXPECT_EQ(game.engine().find("EnviroHolder") != nullptr, true);
}

TEST(LevelRun, AStoredLevelThreeLoadsTheThirdLevelScene) {
    HeadlessGame game("stored-level", 3);
    ASSERT_TRUE(game.ok());
    game.frames(2);
    EXPECT_EQ(game.engine().activeSceneName(), "Level3");
    ASSERT_NE(game.road(), nullptr);
    EXPECT_EQ(game.road()->storeSpawnDistance, 1200);
}

TEST(LevelRun, TheAutopilotDrivesLevelOneToTheStore) {
    HeadlessGame game("autopilot-level1");
    ASSERT_TRUE(game.ok());
    game.useAutopilot();
    bool reached = game.runUntil(
        [&] {
            engine::GameObject* s = store(game.engine());
            return s && game.van() && game.van()->transform().position().z > s->transform().position().z;
        },
        kLevelFrameCap);
    ASSERT_TRUE(reached) << game.figures().dump();
    EXPECT_EQ(game.log.count("PrepareForFinish"), 1u);
    EXPECT_TRUE(game.hub()->storeSpawned);

    // The road behind was recycled all the way: the pool made far fewer segments than the level
    // holds (600 / 20 = 30 and more), and the eraser kept the roadside short.
    const auto& peaks = game.peaks();
    EXPECT_LE(peaks.segmentsAll, 22u);
    EXPECT_LE(peaks.segmentsActive, 20u);
    EXPECT_GT(game.road()->segmentsPooled(), 0u);
    EXPECT_LE(peaks.scenery, 150u);
    // The van stayed on the road all the way.
    engine::Vec3 van = game.van()->transform().position();
    EXPECT_LT(std::abs(van.x), 7.0f);
    EXPECT_GT(van.y, -0.5f);
}

TEST(LevelRun, TheLongestLevelKeepsNoMoreAliveThanTheShortest) {
    scenetest::LivePeaks peaks[2];
    int levels[2] = {1, 3};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(levels[i]);
        HeadlessGame game("bounded-" + std::to_string(levels[i]), levels[i]);
        ASSERT_TRUE(game.ok());
        game.useAutopilot();
        ASSERT_TRUE(game.runUntil([&] { return game.hub() && game.hub()->storeSpawned; }, kLevelFrameCap));
        peaks[i] = game.peaks();
    }
    EXPECT_LE(peaks[1].segmentsAll, peaks[0].segmentsAll + 2);
    EXPECT_LE(peaks[1].scenery, peaks[0].scenery + 40);
}

}  // namespace

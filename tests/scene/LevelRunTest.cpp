// The real content played headless: the start scene loads the saved level, the autopilot drives
// level 1 to the store, and the road and scenery stay bounded however long the level is.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/SphereCollider.h"
#include "tests/scene/HeadlessGame.h"
#include "vehicle/CargoManager.h"
#include "vehicle/PlayerController.h"
#include "vehicle/Wheel.h"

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
    nlohmann::json f = game.figures();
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

TEST(LevelRun, AStoredLevelBelowOnePlaysLevelOneAndTheVanSetsOff) {
    HeadlessGame game("stored-level-below-one", -3);
    ASSERT_TRUE(game.ok());
    game.useAutopilot();
    game.frames(2);
    EXPECT_EQ(game.engine().activeSceneName(), "Level1");
    EXPECT_TRUE(game.log.contains("Send level start 1"));
    ASSERT_NE(game.van(), nullptr);
    const float startZ = game.van()->transform().position().z;
    game.frames(120);
    EXPECT_GT(game.van()->transform().position().z, startZ + 5) << "the autopilot drives off, not idling on a start scene";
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

/// Objects of the van's seat tower: the seats and everything on them.
size_t treeSize(const engine::Transform& t) {
    size_t n = 1;
    for (const engine::Transform* c : t.children()) n += treeSize(*c);
    return n;
}
size_t cargoObjects(HeadlessGame& game) {
    const CargoManager* cargo = game.van() ? game.van()->cargoMng.get() : nullptr;
    size_t n = 0;
    if (cargo)
        for (const auto& seat : cargo->seats) n += seat ? treeSize(seat->transform()) : 0;
    return n;
}

TEST(LevelRun, WhatTheLevelKeepsAliveDoesNotGrowAlongTheRoad) {
    HeadlessGame game("along-level3", 3);
    ASSERT_TRUE(game.ok());
    game.useAutopilot();
    struct Sample { size_t objects, scenery, segments; };
    auto sampleAt = [&](float z) {
        EXPECT_TRUE(game.runUntil([&] { return game.van() && game.van()->transform().position().z >= z; },
                                  kLevelFrameCap));
        // The passengers on the van's roof come with it, not with the road: they are left out.
        return Sample{game.engine().objectCount() - cargoObjects(game), game::sceneryAlive(game.engine()),
                      game.road()->segmentsActive()};
    };
    Sample early = sampleAt(300), late = sampleAt(900);
    ASSERT_FALSE(game.hub()->storeSpawned);  // both samples are taken while the eraser still works
    // The same stretch of road and roadside around the van, three times further on.
    EXPECT_LE(late.segments, early.segments + 1);
    EXPECT_NEAR(double(late.scenery), double(early.scenery), 0.25 * early.scenery);
    EXPECT_NEAR(double(late.objects), double(early.objects), 0.15 * early.objects);
    // Every segment the pool ever made is still in use or idle: no more than at the start of the level.
    EXPECT_LE(game.peaks().segmentsAll, 16u);
}

TEST(LevelRun, TheLongestLevelMakesNoMoreSegmentsThanTheShortest) {
    size_t made[2] = {0, 0};
    const int levels[2] = {1, 3};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(levels[i]);
        HeadlessGame game("bounded-" + std::to_string(levels[i]), levels[i]);
        ASSERT_TRUE(game.ok());
        game.useAutopilot();
        ASSERT_TRUE(game.runUntil([&] { return game.hub() && game.hub()->storeSpawned; }, kLevelFrameCap));
        made[i] = game.peaks().segmentsAll;
    }
    EXPECT_EQ(made[1], made[0]);
}

// No join between two road segments, nor the one onto the store's forecourt, throws the van up. When
// the van changes lanes it rolls onto its outer wheels and lifts the inner ones, as it is tuned to; so
// what is watched is the lower wheel of each axle, whose bottom stays on the road (y = 0).
TEST(LevelRun, TheVansWheelsStayOnTheRoadAcrossEverySeam) {
    HeadlessGame game("seams");
    ASSERT_TRUE(game.ok());
    game.useAutopilot();
    float highest = 0, atZ = 0;
    bool reached = game.runUntil(
        [&] {
            PlayerController* van = game.van();
            if (!van) return false;
            const engine::Transform& body = van->transform();
            float lowest[2] = {1e9f, 1e9f};  // rear axle, front axle
            for (const auto& ref : van->wheels) {
                const Wheel* wheel = ref.get();
                const auto* sphere = wheel ? wheel->getComponent<engine::SphereCollider>() : nullptr;
                if (!sphere) continue;
                engine::Vec3 centre = wheel->transform().position();
                bool front = glm::dot(centre - body.position(), body.forward()) > 0;
                lowest[front] = std::min(lowest[front], centre.y - sphere->radius());
            }
            float lifted = std::max(lowest[0], lowest[1]);
            if (lifted > highest) highest = lifted, atZ = body.position().z;
            return game.hub()->storeSpawned && body.position().z > game.road()->newSpawnPos.z;
        },
        kLevelFrameCap);
    ASSERT_TRUE(reached);
    EXPECT_LT(highest, 0.1f) << "an axle left the road at z = " << atZ;
}

TEST(LevelRun, TheWheelsKeepTheirRoadContactFromSegmentToSegment) {
    // A wheel is on the road while it touches any road segment, so crossing from one to the next never
    // reads as being in the air; over the whole level only the inner wheels lifted by a lane change's
    // roll leave the road for a moment.
    HeadlessGame game("contact");
    ASSERT_TRUE(game.ok());
    game.useAutopilot();
    long onRoad = 0, wheelSteps = 0;
    bool reached = game.runUntil(
        [&] {
            PlayerController* van = game.van();
            if (!van) return false;
            if (van->transform().position().z > 20)
                for (const auto& wheel : van->wheels) {
                    ++wheelSteps;
                    onRoad += wheel->isTouchingRoad ? 1 : 0;
                }
            return game.hub()->storeSpawned;
        },
        kLevelFrameCap);
    ASSERT_TRUE(reached);
    ASSERT_GT(wheelSteps, 0);
    const double share = static_cast<double>(onRoad) / static_cast<double>(wheelSteps);
    RecordProperty("shareOnTheRoad", std::to_string(share));
    EXPECT_GT(share, 0.9);
}

}  // namespace

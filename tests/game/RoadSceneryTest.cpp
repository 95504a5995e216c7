// Scenery beside the road: the slot draws, where the pieces go, the first-frame fill, the per-frame
// slots up to the level's length, and nothing added while the vehicle goes backward.
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "road/EnvironmentManager.h"
#include "road/RoadGeneratorDynamic.h"
#include "tests/game/RoadWorld.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using roadtest::RoadWorld;

constexpr uint64_t kSeed = 11;

struct ScenerySetup {
    float managerZ = 0;            // the scene position: the fill runs up to it
    Vec3 spawnPoint{0, 0, 0};      // the first slot
    float chance = 30;
    float spawnInterval = 5;
    float spawnSpread = 12;
    float randomSpread = 2;
};

EnvironmentManager& addScenery(RoadWorld& w, const ScenerySetup& s) {
    return w.add<EnvironmentManager>("Scenery", {0, 0, s.managerZ}, [&](EnvironmentManager& m) {
        m.prefabs = {engine::TemplateRef("Tree"), engine::TemplateRef("House")};
        m.spawnPoint = s.spawnPoint;
        m.chance = s.chance;
        m.spawnInterval = s.spawnInterval;
        m.spawnSpread = s.spawnSpread;
        m.randomSpread = s.randomSpread;
    });
}

/// A road generator that only stands for the level's length (its vehicle is far out of reach).
void addLevelLength(RoadWorld& w, float storeSpawnDistance) {
    w.add<RoadGeneratorDynamic>("RoadGenerator", {0, 0, 0}, [&](RoadGeneratorDynamic& g) {
        g.roadOffset = 20;
        g.roadPrefab = engine::TemplateRef("Segment");
        g.storePrefab = engine::TemplateRef("Store");
        g.storeSpawnDistance = storeSpawnDistance;
        g.spawnDistance = 0;  // lays nothing: only its length counts here
    });
}

std::vector<GameObject*> pieces(const EnvironmentManager& m) {
    std::vector<GameObject*> out;
    if (engine::Transform* holder = m.EnviroHolder.get())
        for (engine::Transform* c : holder->children())
            if (!c->gameObject().isDestroying()) out.push_back(&c->gameObject());
    return out;
}

/// Pieces per slot index (slot z = index × interval; a piece is shifted at most randomSpread < interval / 2).
std::map<int, std::vector<GameObject*>> bySlot(const EnvironmentManager& m, float interval) {
    std::map<int, std::vector<GameObject*>> slots;
    for (GameObject* p : pieces(m))
        slots[static_cast<int>(std::lround(p->transform().position().z / interval))].push_back(p);
    return slots;
}

TEST(Scenery, EachSlotDrawsTheLeftSideThenTheRightSideInOrder) {
    RoadWorld w(kSeed);
    w.vehicle->setPosition({0, 0, -1000});  // the manager follows it back: only the fill places pieces
    EnvironmentManager& m = addScenery(w, {.managerZ = 200, .spawnPoint = {0, 0.5f, 0}});
    w.frame();

    // The same generator, drawn by hand in the documented order: chance, outward, along, template.
    struct Expected { std::string name; Vec3 position; };
    std::vector<Expected> expected;
    engine::Random draws(kSeed);
    const char* names[] = {"Tree", "House"};
    for (float z = 0; z < 200; z += 5)
        for (float side : {-1.0f, 1.0f})
            if (draws.range(0.0f, 100.0f) < 30) {
                float a = draws.range(0.0f, 2.0f);
                float b = draws.range(-2.0f, 2.0f);
                int index = draws.range(0, 2);
                expected.push_back({names[index], {side * (12 + a), 0.5f, z + b}});
            }

    auto placed = pieces(m);
    ASSERT_EQ(placed.size(), expected.size());
    bool sawLeft = false, sawRight = false;
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(placed[i]->name(), expected[i].name);
        Vec3 p = placed[i]->transform().position();
        EXPECT_NEAR(p.x, expected[i].position.x, 1e-4f);
        EXPECT_NEAR(p.y, expected[i].position.y, 1e-4f);
        EXPECT_NEAR(p.z, expected[i].position.z, 1e-4f);
        EXPECT_EQ(placed[i]->transform().rotation(), engine::identityRotation());
        (p.x < 0 ? sawLeft : sawRight) = true;
    }
    EXPECT_TRUE(sawLeft && sawRight);
}

TEST(Scenery, PiecesStayWithinTheSpreadOnTheirSideAndNearTheirSlot) {
    RoadWorld w(kSeed);
    w.vehicle->setPosition({0, 0, -1000});
    const float spread = 9, extra = 2.5f, interval = 6;
    EnvironmentManager& m = addScenery(
        w, {.managerZ = 1200, .chance = 100, .spawnInterval = interval, .spawnSpread = spread, .randomSpread = extra});
    w.frame();

    auto slots = bySlot(m, interval);
    ASSERT_EQ(slots.size(), 200u);
    for (auto& [index, list] : slots) {
        SCOPED_TRACE(index);
        ASSERT_EQ(list.size(), 2u);  // chance 100: both sides, the left one first
        Vec3 left = list[0]->transform().position(), right = list[1]->transform().position();
        EXPECT_LE(left.x, -spread);
        EXPECT_GE(left.x, -spread - extra);
        EXPECT_GE(right.x, spread);
        EXPECT_LE(right.x, spread + extra);
        for (const Vec3& p : {left, right}) EXPECT_LE(std::abs(p.z - index * interval), extra + 1e-4f);
    }
}

TEST(Scenery, EachSideIsFilledOnItsOwnWithTheChance) {
    RoadWorld w(kSeed);
    w.vehicle->setPosition({0, 0, -100000});
    const int slotCount = 4000;
    EnvironmentManager& m = addScenery(w, {.managerZ = slotCount * 5.0f});  // default chance 30
    w.frame();

    int left = 0, right = 0, both = 0;
    for (auto& [index, list] : bySlot(m, 5)) {
        bool l = false, r = false;
        for (GameObject* p : list) (p->transform().position().x < 0 ? l : r) = true;
        left += l;
        right += r;
        both += l && r;
    }
    EXPECT_NEAR(left / double(slotCount), 0.30, 0.03);
    EXPECT_NEAR(right / double(slotCount), 0.30, 0.03);
    EXPECT_NEAR(both / double(slotCount), 0.09, 0.015);  // the right side does not depend on the left
}

TEST(Scenery, TheFirstFrameFillsUpToTheManagersScenePositionEvenPastTheLevelsLength) {
    RoadWorld w(kSeed);
    w.vehicle->setPosition({0, 0, 0});
    addLevelLength(w, 50);
    EnvironmentManager& m = addScenery(w, {.managerZ = 100, .chance = 100});
    w.frame();
    EXPECT_TRUE(m.initialSpawned);
    auto slots = bySlot(m, 5);
    EXPECT_EQ(slots.size(), 20u);  // 0, 5, ..., 95
    EXPECT_EQ(slots.rbegin()->first, 19);
    EXPECT_EQ(m.spawnPoint.z, 100);

    // The per-frame slots never go past the level's length: nothing more, however far the vehicle goes.
    for (int i = 0; i < 40; ++i) {
        w.vehicle->setPosition(w.vehicle->position() + Vec3(0, 0, 10));
        w.frame();
    }
    EXPECT_EQ(pieces(m).size(), 40u);
    EXPECT_EQ(m.spawnPoint.z, 100);
}

TEST(Scenery, AddsAtMostOneSlotPerFrameUpToTheLevelsLength) {
    RoadWorld w(kSeed);
    addLevelLength(w, 300);
    EnvironmentManager& m = addScenery(w, {.managerZ = 0, .chance = 100});
    w.frame();
    EXPECT_EQ(pieces(m).size(), 2u);  // no fill (the first slot is at the scene position); one slot
    w.frames(9);
    EXPECT_EQ(m.spawnPoint.z, 50);

    w.vehicle->setPosition({0, 0, 1000});  // the whole level is now behind the follow position
    w.frames(49);
    EXPECT_EQ(m.spawnPoint.z, 295);
    w.frames(30);
    EXPECT_EQ(m.spawnPoint.z, 300);  // the slot at 295 was the last
    auto slots = bySlot(m, 5);
    EXPECT_EQ(slots.size(), 60u);
    EXPECT_EQ(slots.rbegin()->first, 59);
}

TEST(Scenery, FollowsTheVehicleAlongZOnly) {
    RoadWorld w(kSeed);
    EnvironmentManager& m = w.add<EnvironmentManager>("Scenery", {3, 4, 0}, [](EnvironmentManager& e) {
        e.prefabs = {engine::TemplateRef("Tree")};
        e.chance = 0;
    });
    w.vehicle->setPosition({7, 8, 25});
    w.frame();
    EXPECT_EQ(m.transform().position(), Vec3(3, 4, 125));
    EXPECT_EQ(m.offsetVector, Vec3(3, 4, 125));
    EXPECT_EQ(m.player.get(), w.vehicle);
    auto holders = w.roots("EnviroHolder");
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(m.EnviroHolder.get(), &holders[0]->transform());
}

TEST(Scenery, NoSlotWhileTheVehicleGoesBackwardAndNoSlotTwice) {
    RoadWorld w(kSeed);
    addLevelLength(w, 10000);
    EnvironmentManager& m = addScenery(w, {.managerZ = 0, .chance = 100});
    w.frames(30);  // slots 0 .. 95: the follow position is 100
    ASSERT_EQ(m.spawnPoint.z, 100);
    size_t before = pieces(m).size();

    for (int i = 0; i < 30; ++i) {  // a rewind: the vehicle goes back 60
        w.vehicle->setPosition(w.vehicle->position() - Vec3(0, 0, 2));
        w.frame();
    }
    EXPECT_EQ(pieces(m).size(), before);

    for (int i = 0; i < 40; ++i) {  // and forward again, 20 past where it was
        w.vehicle->setPosition(w.vehicle->position() + Vec3(0, 0, 2));
        w.frame();
    }
    auto slots = bySlot(m, 5);
    EXPECT_EQ(slots.size(), 24u);  // 0 .. 115, each once
    for (auto& [index, list] : slots) EXPECT_EQ(list.size(), 2u) << index;
}

}  // namespace

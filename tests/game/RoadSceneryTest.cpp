// Scenery beside the road: the slot draws, where the pieces go, the first-frame fill, the per-frame
// slots up to the level's length, nothing added while the vehicle goes backward, pieces kept apart,
// and content values that would make the fill run away.
#include <cmath>
#include <limits>
#include <map>

#include <gtest/gtest.h>

#include "engine/content/Registry.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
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

/// Templates with ground to cover: a tree whose crown (a model, 3.2 across) reaches far beyond its
/// trunk's collider, and a house whose roof (a model) overhangs its walls' collider.
void addSolidScenery(RoadWorld& w) {
    engine::registerPhysicsTypes(engine::Registry::global());
    engine::registerRenderTypes(engine::Registry::global());
    w.files->set("mem/templates/Tree.json", R"({"name": "Tree", "tag": "Enviro", "components": [
        {"type": "BoxCollider", "size": [0.6, 3, 0.6], "center": [0, 1.5, 0]}], "children": [
        {"name": "Crown", "position": [0, 3.5, 0], "components": [
            {"type": "Model", "parts": [{"mesh": "sphere", "size": [3.2, 3, 3.2]}]}]}]})");
    w.files->set("mem/templates/House.json", R"({"name": "House", "tag": "Enviro", "components": [
        {"type": "BoxCollider", "size": [5, 4, 6], "center": [0, 2, 0]},
        {"type": "Model", "parts": [{"mesh": "box", "size": [5.6, 1, 6.6], "position": [0, 4.5, 0]}]}]})");
    engine::ContentResult reopened = w.content->open("mem", w.files);
    ASSERT_TRUE(reopened.ok) << reopened.message;
}

TEST(Scenery, APieceIsLeftOutWhereItWouldShareGroundAndTheDrawsGoOnAlike) {
    RoadWorld w(kSeed);
    addSolidScenery(w);
    w.vehicle->setPosition({0, 0, -1000});  // only the fill places pieces
    EnvironmentManager& m = addScenery(w, {.managerZ = 300, .chance = 60});
    w.frame();

    // The documented rule by hand: the four draws of each side of each slot, then the piece goes
    // in only where its footprint keeps kPieceGap from every piece placed before it.
    struct Expected { std::string name; Vec3 position; };
    struct Rect { float minX, maxX, minZ, maxZ; };
    const Rect footprint[] = {{-1.6f, 1.6f, -1.6f, 1.6f}, {-2.8f, 2.8f, -3.3f, 3.3f}};  // Tree, House
    const char* names[] = {"Tree", "House"};
    const float gap = EnvironmentManager::kPieceGap;
    std::vector<Expected> expected;
    std::vector<Rect> taken;
    int leftOut = 0;
    engine::Random draws(kSeed);
    for (float z = 0; z < 300; z += 5)
        for (float side : {-1.0f, 1.0f}) {
            if (!(draws.range(0.0f, 100.0f) < 60)) continue;
            float a = draws.range(0.0f, 2.0f);
            float b = draws.range(-2.0f, 2.0f);
            int index = draws.range(0, 2);
            Vec3 p(side * (12 + a), 0, z + b);
            Rect r{footprint[index].minX + p.x, footprint[index].maxX + p.x, footprint[index].minZ + p.z,
                   footprint[index].maxZ + p.z};
            bool clear = true;
            for (const Rect& t : taken)
                if (r.minX < t.maxX + gap && t.minX < r.maxX + gap && r.minZ < t.maxZ + gap && t.minZ < r.maxZ + gap)
                    clear = false;
            if (!clear) {
                ++leftOut;
                continue;
            }
            taken.push_back(r);
            expected.push_back({names[index], p});
        }
    EXPECT_GT(leftOut, 10) << "the case must crowd the roadside";

    auto placed = pieces(m);
    ASSERT_EQ(placed.size(), expected.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(placed[i]->name(), expected[i].name);
        EXPECT_NEAR(glm::length(placed[i]->transform().position() - expected[i].position), 0, 1e-4f);
    }
    // And what stands, measured as it stands, shares no ground.
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(footprintOf(*placed[i]).overlaps(footprintOf(*placed[j]), 0)) << i << " and " << j;
}

TEST(Scenery, PiecesKeepApartFromThoseOfAnotherManagerAndFromNothingGone) {
    RoadWorld w(kSeed);
    addSolidScenery(w);
    w.vehicle->setPosition({0, 0, -1000});
    // A row of houses on both sides every 10, then trees on the very same ground: none fits.
    EnvironmentManager& houses = w.add<EnvironmentManager>("Houses", {0, 0, 100}, [](EnvironmentManager& e) {
        e.prefabs = {engine::TemplateRef("House")};
        e.chance = 100;
        e.spawnInterval = 10;
        e.randomSpread = 0;
    });
    w.frame();
    ASSERT_EQ(pieces(houses).size(), 20u);
    auto addTrees = [&](const char* name) -> EnvironmentManager& {
        return w.add<EnvironmentManager>(name, {0, 0, 100}, [](EnvironmentManager& e) {
            e.prefabs = {engine::TemplateRef("Tree")};
            e.chance = 100;
            e.spawnInterval = 10;
            e.randomSpread = 0;
        });
    };
    EXPECT_TRUE(pieces(addTrees("Trees")).empty());
    w.frame();

    // Once the houses are gone (the eraser took them), the same ground takes trees again.
    for (GameObject* house : pieces(houses)) w.engine.destroy(*house);
    w.frame();
    EnvironmentManager& later = addTrees("LaterTrees");
    w.frame();
    EXPECT_EQ(pieces(later).size(), 20u);
}

size_t linesWith(const RoadWorld& w, const std::string& text) {
    size_t n = 0;
    for (const std::string& line : w.log.lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

TEST(Scenery, ContentThatWouldRunTheFillAwayIsBoundedWithOneLogLine) {
    struct Case {
        const char* what;
        float spawnInterval;
        float firstSlotZ;
        float managerZ;
        size_t mostPieces;    // two per slot at most
        const char* logLine;  // the one line that says what happened (nullptr: a quiet fill)
    };
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    const size_t cap = 2 * EnvironmentManager::kMaxFillSlots;
    const Case cases[] = {
        {"an interval that cannot move a slot on", 1e-30f, 0, 100, 0, "does not move a slot on"},
        {"a tiny interval: only the last slots", 0.001f, 0, 100, cap, "cut to the last 4096"},
        {"a first slot ten million units back", 5, -1e7f, 100, cap, "cut to the last 4096"},
        {"a first slot further back than a float counts in fives", 5, -1e30f, 100, 0, "does not move a slot on"},
        {"a manager further ahead than a float counts in fives", 5, 0, 1e30f, 0, "does not move a slot on"},
        {"a manager ten million units ahead", 5, 0, 1e7f, cap, "cut to the last 4096"},
        {"a manager at infinity", 5, 0, kInf, 0, "both must be finite"},
        {"a first slot that is not a number", 5, kNaN, 100, 0, "both must be finite"},
        {"an interval that is not a number", kNaN, 0, 100, 0, "it must be above 0"},
        {"a first slot past the manager", 5, 1e7f, 100, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoadWorld w(kSeed);
        w.vehicle->setPosition({0, 0, -1e9f});  // the manager follows it far back: no per-frame slot
        EnvironmentManager& m = addScenery(
            w, {.managerZ = c.managerZ, .spawnPoint = {0, 0, c.firstSlotZ}, .chance = 100, .spawnInterval = c.spawnInterval});
        w.frames(3);
        EXPECT_TRUE(m.initialSpawned);
        EXPECT_LE(pieces(m).size(), c.mostPieces);
        if (c.mostPieces > 0) {
            EXPECT_GE(pieces(m).size(), 2u) << "the nearest slots are filled";
        }
        if (c.logLine) {
            EXPECT_EQ(linesWith(w, c.logLine), 1u);
        }
        EXPECT_EQ(linesWith(w, "EnvironmentManager"), c.logLine ? 1u : 0u);
    }
}

}  // namespace

// The peep spawner: where it stands, the order of its draws, the row-size law, the poles' sides and
// their clock, the spacing of rows, the level's end, a van moved back, and the rewind commands.
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "road/RoadGeneratorDynamic.h"
#include "tests/game/PeepWorld.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using peeptest::PeepWorld;
using peeptest::placed;

constexpr uint64_t kSeed = 21;

/// Rows and poles by slot: the slot index of each placed object (z from the first slot at 100;
/// rows must stay shorter than the interval).
std::map<int, std::vector<GameObject*>> bySlot(const PeepManager& m, float interval) {
    std::map<int, std::vector<GameObject*>> slots;
    for (GameObject* o : placed(m))
        slots[static_cast<int>(std::floor((o->transform().position().z - 100 + 0.01f) / interval))].push_back(o);
    return slots;
}

/// Puts every slot up to z behind the follow point (the van far ahead), after the spawner's first frame.
void driveFarAhead(PeepWorld& w) {
    w.frame();
    w.vehicle->setPosition({0, 0, 1e6f});
}

TEST(PeepSpawner, RegistersDrawsItsColourAndFollowsTheVanAHundredAhead) {
    PeepWorld w(kSeed);
    w.vehicle->setPosition({4, 2, 30});
    PeepManager& m = w.add<PeepManager>("Peeps", {-3, 0.5f, 7}, [](PeepManager&) {});
    EXPECT_EQ(w.hub->peepManager.get(), &m);
    engine::Random draws(kSeed);
    EXPECT_EQ(m.currentColor, engine::hsvToRgb(draws.range(0.0f, 1.0f), 0.85f, 1.0f));

    w.frame();
    EXPECT_EQ(m.player.get(), w.vehicle);
    EXPECT_EQ(m.transform().position(), Vec3(-3, 0.5f, 130));
    EXPECT_EQ(m.spawnPoint, Vec3(-3, 0.5f, 130));  // the first slot: 100 ahead, at the spawner's x and y
    ASSERT_NE(m.peepHolder.get(), nullptr);
    EXPECT_EQ(m.peepHolder->gameObject().name(), "PeepHolder");
    EXPECT_EQ(m.peepHolder->parent(), nullptr);

    w.vehicle->setPosition({9, 9, 80});
    w.frame();
    EXPECT_EQ(m.offsetVector, Vec3(-3, 0.5f, 180));
    EXPECT_EQ(m.transform().position(), m.offsetVector);
}

struct DrawCase {
    const char* what;
    float poleTimeInterval;
    bool poleAvailable;  // at every slot
};

TEST(PeepSpawner, EachSlotPlacesWhatItsDrawsSayInTheirOrder) {
    const DrawCase cases[] = {
        // The clock ticks after every frame's slot: a pole is always available.
        {"a pole always available", 0, true},
        {"no pole ever available: the pole chance is drawn all the same", 1e6f, false},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.what);
        PeepWorld w(kSeed);
        PeepManager& m = w.add<PeepManager>("Peeps", {0, 0.5f, 0}, [&](PeepManager& p) {
            p.peep = engine::TemplateRef("Marker");
            p.pole = {engine::TemplateRef("PoleA"), engine::TemplateRef("PoleB")};
            p.chance = 50;
            p.chancePole = 40;
            p.poleTimeInterval = c.poleTimeInterval;
            p.peepIntervalsCount = 2;
            p.poleSpread = 9;
        });
        driveFarAhead(w);
        const int slots = 60;
        w.frames(slots);

        // The same generator, drawn by hand in the documented order.
        struct Expected { std::string name; Vec3 position; };
        std::vector<Expected> expected;
        engine::Random draws(kSeed);
        draws.range(0.0f, 1.0f);  // the colour drawn when the spawner was created
        int counter = 0;
        bool left = false;
        float hue = -1;
        const char* poles[] = {"PoleA", "PoleB"};
        for (int slot = 0; slot < slots; ++slot) {
            const float z = 100 + 15.0f * slot;
            if (draws.range(0.0f, 100.0f) < 40 && c.poleAvailable) {
                float x = left ? -9.0f : 9.0f;
                expected.push_back({poles[draws.range(0, 2)], {x, 0.5f, z}});
                left = !left;
            } else if (draws.range(0.0f, 100.0f) < 50 && counter <= 0) {
                float x = (draws.range(0, 2) == 0 ? -8.0f : 8.0f) + draws.range(-1.0f, 1.0f);
                hue = draws.range(0.0f, 1.0f);
                int bound = draws.range(3, 6), count = 0;
                float along = z;
                do {
                    expected.push_back({"Marker", {x, 0.5f, along}});
                    bound = draws.range(3, 6);
                    along += 2;
                    ++count;
                } while (count < bound);
                counter = 2;
            }
            --counter;
        }

        auto got = placed(m);
        ASSERT_EQ(got.size(), expected.size());
        int poleCount = 0, markerCount = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i]->name(), expected[i].name);
            Vec3 p = got[i]->transform().position();
            EXPECT_NEAR(p.x, expected[i].position.x, 1e-4f);
            EXPECT_NEAR(p.y, expected[i].position.y, 1e-4f);
            EXPECT_NEAR(p.z, expected[i].position.z, 1e-3f);
            EXPECT_EQ(got[i]->transform().rotation(), engine::identityRotation());
            (expected[i].name == "Marker" ? markerCount : poleCount) += 1;
        }
        EXPECT_EQ(poleCount > 5, c.poleAvailable);
        EXPECT_GT(markerCount, 20);
        ASSERT_GE(hue, 0);
        EXPECT_EQ(m.currentColor, engine::hsvToRgb(hue, 0.85f, 1.0f));  // the last row's colour
        EXPECT_EQ(m.spawnPoint.z, 100 + 15.0f * slots);
        EXPECT_EQ(m.polesPlaced(), static_cast<size_t>(poleCount));
    }
}

TEST(PeepSpawner, TheRowBoundIsDrawnAnewAfterEveryPeep) {
    PeepWorld w(kSeed);
    PeepManager& m = w.addSpawner([](PeepManager& p) {
        p.intervalDistance = 100;
        p.peepSpread = 1;
    });
    driveFarAhead(w);
    const int rows = 3000;
    w.frames(rows);

    std::map<size_t, int> sizes;
    for (auto& [slot, row] : bySlot(m, 100)) ++sizes[row.size()];
    ASSERT_EQ(m.peepRows(), static_cast<size_t>(rows));
    EXPECT_EQ(sizes[3] + sizes[4] + sizes[5], rows);
    // 3, 4 and 5 peeps with 1/3, 4/9 and 2/9: one bound drawn per row would give a third each.
    EXPECT_NEAR(sizes[3] / double(rows), 1.0 / 3, 0.025);
    EXPECT_NEAR(sizes[4] / double(rows), 4.0 / 9, 0.025);
    EXPECT_NEAR(sizes[5] / double(rows), 2.0 / 9, 0.025);
}

TEST(PeepSpawner, PolesTakeTurnsRightThenLeftWhateverTheRowsDo) {
    PeepWorld w(kSeed);
    PeepManager& m = w.addSpawner([](PeepManager& p) {
        p.pole = {engine::TemplateRef("PoleA")};
        p.chancePole = 100;
        p.poleTimeInterval = 0.12f;  // a tick every third 0.05 s frame: rows fill the slots between
        p.poleSpread = 9;
        p.spread = 6;
        p.randomSpread = 0;
        p.peepCountMin = p.peepCountMax = 2;
    });
    driveFarAhead(w);
    w.frames(40);

    std::vector<float> poleSides;
    int rowSlots = 0;
    for (auto& [slot, list] : bySlot(m, 15)) {
        bool pole = list.front()->name() == "PoleA";
        for (GameObject* o : list) EXPECT_EQ(o->name() == "PoleA", pole) << "slot " << slot << " holds both";
        if (pole) {
            EXPECT_EQ(list.size(), 1u);
            poleSides.push_back(list.front()->transform().position().x);
        } else {
            ++rowSlots;
        }
    }
    ASSERT_GE(poleSides.size(), 10u);
    EXPECT_GE(rowSlots, 20);
    for (size_t i = 0; i < poleSides.size(); ++i) EXPECT_EQ(poleSides[i], i % 2 == 0 ? 9.0f : -9.0f) << i;
}

TEST(PeepSpawner, PolesComeAtMostOncePerTickOfTheirClock) {
    PeepWorld w(kSeed);
    PeepManager& m = w.addSpawner([](PeepManager& p) {
        p.pole = {engine::TemplateRef("PoleA")};
        p.chance = 0;
        p.chancePole = 100;
        p.poleTimeInterval = 1;
    });
    w.frame();  // the clock starts here, at the spawner's first frame
    w.vehicle->setPosition({0, 0, 1e6f});
    for (int i = 0; i < 19; ++i) w.frame();  // 0.95 s: not a full period yet
    EXPECT_FALSE(m.poleAvailable);
    EXPECT_EQ(m.polesPlaced(), 0u);
    w.frames(2);  // the tick comes after the frame's slot, and the next slot takes it
    EXPECT_EQ(m.polesPlaced(), 1u);
    EXPECT_FALSE(m.poleAvailable);
    w.frames(80);  // four more seconds: four more ticks, one pole each
    EXPECT_EQ(m.polesPlaced(), 5u);
    EXPECT_EQ(placed(m).size(), 5u);
}

struct OnlyCase {
    const char* what;
    float chance;
    float chancePole;
    bool rows;
    bool poles;
};

TEST(PeepSpawner, WithoutAChanceOfRowsOnlyPolesComeAndWithoutOneOfPolesOnlyRows) {
    const OnlyCase cases[] = {
        {"chance 0: poles only", 0, 100, false, true},
        {"chancePole 0: rows only", 100, 0, true, false},
        {"both 0: nothing", 0, 0, false, false},
    };
    for (const OnlyCase& c : cases) {
        SCOPED_TRACE(c.what);
        PeepWorld w(kSeed);
        PeepManager& m = w.addSpawner([&](PeepManager& p) {
            p.pole = {engine::TemplateRef("PoleA")};
            p.chance = c.chance;
            p.chancePole = c.chancePole;
            p.poleTimeInterval = 0;
        });
        driveFarAhead(w);
        w.frames(30);
        EXPECT_EQ(m.peepRows() > 0, c.rows);
        EXPECT_EQ(m.polesPlaced() > 0, c.poles);
        EXPECT_EQ(m.spawnPoint.z, 100 + 15 * 30.0f);  // every slot is processed either way
    }
}

struct SpacingCase {
    int peepIntervalsCount;
    std::vector<int> rowSlots;  // of the first ten
};

TEST(PeepSpawner, AfterARowTheCountOfSlotsPassesBeforeTheNext) {
    const SpacingCase cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {2, {0, 2, 4, 6, 8}},
        {3, {0, 3, 6, 9}},
        {-4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const SpacingCase& c : cases) {
        SCOPED_TRACE(c.peepIntervalsCount);
        PeepWorld w(kSeed);
        PeepManager& m = w.addSpawner([&](PeepManager& p) { p.peepIntervalsCount = c.peepIntervalsCount; });
        driveFarAhead(w);
        w.frames(10);
        std::vector<int> got;
        for (auto& [slot, list] : bySlot(m, 15)) got.push_back(slot);
        EXPECT_EQ(got, c.rowSlots);
    }
}

TEST(PeepSpawner, ARowWhoseFirstBoundIsBelowOnePlacesNobodyYetSpacesTheRows) {
    PeepWorld w(kSeed);
    PeepManager& m = w.addSpawner([](PeepManager& p) {
        p.peepCountMin = -2;
        p.peepCountMax = 0;
        p.peepIntervalsCount = 3;
    });
    driveFarAhead(w);
    w.frames(12);
    EXPECT_TRUE(placed(m).empty());
    EXPECT_EQ(m.peepRows(), 4u);  // slots 0, 3, 6, 9
    EXPECT_EQ(m.peepIntervalsCounter, 3 - 3);  // set by the row in slot 9, less the slots 9, 10, 11
}

TEST(PeepSpawner, NoSlotAtOrPastTheLevelsLengthButARowMayReachOverIt) {
    PeepWorld w(kSeed);
    w.add<RoadGeneratorDynamic>("RoadGenerator", {0, 0, 0}, [](RoadGeneratorDynamic& g) {
        g.roadPrefab = engine::TemplateRef("Marker");
        g.storePrefab = engine::TemplateRef("Marker");
        g.storeSpawnDistance = 400;  // the slot at 100 + 20 * 15 lies exactly on it
        g.spawnDistance = 0;         // lays nothing: only its length counts here
    });
    PeepManager& m = w.addSpawner([](PeepManager& p) {
        p.peepCountMin = p.peepCountMax = 3;
        p.peepSpread = 10;
    });
    driveFarAhead(w);
    w.frames(40);
    EXPECT_EQ(m.peepRows(), 20u);
    EXPECT_EQ(m.spawnPoint.z, 400);  // the slot point stays on the level's end
    auto got = placed(m);
    ASSERT_EQ(got.size(), 60u);
    EXPECT_EQ(got[57]->transform().position().z, 385);  // the last row starts in the slot before it
    EXPECT_EQ(got[59]->transform().position().z, 405);  // and its third peep stands past it
}

TEST(PeepSpawner, AVanMovedBackWaitsUntilItIsAheadAgainAndNoSlotComesTwice) {
    PeepWorld w(kSeed);
    PeepManager& m = w.addSpawner([](PeepManager& p) { p.peepCountMin = p.peepCountMax = 1; });
    w.frame();
    w.vehicle->setPosition({0, 0, 62});  // slots 100 .. 160 are behind the follow point at 162
    w.frames(10);
    const size_t before = placed(m).size();
    EXPECT_EQ(before, 5u);
    EXPECT_EQ(m.spawnPoint.z, 175);

    w.vehicle->setPosition({0, 0, -300});  // a rewind carries the van back
    w.frames(10);
    w.vehicle->setPosition({0, 0, 62});
    w.frames(10);
    EXPECT_EQ(placed(m).size(), before);
    EXPECT_EQ(m.spawnPoint.z, 175);

    w.vehicle->setPosition({0, 0, 120});
    w.frames(10);
    std::vector<float> zs;
    for (GameObject* o : placed(m)) zs.push_back(o->transform().position().z);
    EXPECT_EQ(zs, (std::vector<float>{100, 115, 130, 145, 160, 175, 190, 205}));
}

TEST(PeepSpawner, AtMostOneSlotPerFrameEachAtItsOwnZ) {
    PeepWorld w(kSeed);
    PeepManager& m = w.addSpawner([](PeepManager& p) { p.peepCountMin = p.peepCountMax = 1; });
    driveFarAhead(w);
    for (int i = 1; i <= 5; ++i) {
        w.frame();
        EXPECT_EQ(placed(m).size(), static_cast<size_t>(i));
        EXPECT_EQ(placed(m).back()->transform().position().z, 100 + 15.0f * (i - 1));
    }
}

TEST(PeepSpawner, RowPeepsAreListedAndTheRewindCommandsSetTheirDirection) {
    PeepWorld w(kSeed);
    PeepManager& m = w.addSpawner([](PeepManager& p) { p.peep = engine::TemplateRef("Peep"); });
    driveFarAhead(w);
    w.frames(4);
    Peep& outsider = w.peepAt({20, 0, 50});  // a ramp's peep, say: not in the list
    w.frame();

    std::vector<GameObject*> rows = placed(m);
    ASSERT_EQ(m.peepList.size(), rows.size());
    ASSERT_GE(rows.size(), 12u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(&m.peepList[i]->gameObject(), rows[i]) << i;

    auto directions = [&] {
        std::vector<float> out;
        for (auto& p : m.peepList) out.push_back(p->anim->getFloat("Direction"));
        return out;
    };
    const size_t n = m.peepList.size();
    m.StopPeeps();
    EXPECT_EQ(directions(), std::vector<float>(n, 0.0f));
    m.ReversePeeps();
    EXPECT_EQ(directions(), std::vector<float>(n, -1.0f));
    EXPECT_EQ(outsider.anim->getFloat("Direction"), 1);
    m.ResumePeeps();
    EXPECT_EQ(directions(), std::vector<float>(n, 1.0f));
}

TEST(PeepSpawner, ContentFaultsPlaceNothingAndSayWhy) {
    PeepWorld w(kSeed);
    PeepManager& m = w.addSpawner([](PeepManager& p) {
        p.intervalDistance = 0;
        p.chancePole = 50;  // with no pole templates
    });
    driveFarAhead(w);
    w.frames(10);
    EXPECT_TRUE(placed(m).empty());
    EXPECT_TRUE(
        w.log.contains("Peeps: PeepManager.intervalDistance is 0; it must be above 0, no peeps or poles are placed"));
    EXPECT_TRUE(w.log.contains("Peeps: PeepManager.chancePole is 50 but the pole list is empty; no poles are placed"));
}

}  // namespace

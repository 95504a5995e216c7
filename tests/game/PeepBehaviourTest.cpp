// One peep by the road: its colour, its animator's delayed start, facing the van, the car check
// (its timing, its ray, flight away from the centre line, the rewind), the ramp and fake variants, and
// leaving the spawner's list.
#include <cmath>
#include <set>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/render/Model.h"
#include "rewind/TimeManager.h"
#include "tests/game/PeepWorld.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using peeptest::PeepWorld;
using peeptest::placed;

const engine::Color kRed{1, 0, 0, 1};
const engine::Color kBlue{0, 0, 1, 1};

/// A spawner that places nobody: it stands for the hub's peep manager (its colour and list).
PeepManager& addQuietSpawner(PeepWorld& w) {
    return w.addSpawner([](PeepManager& p) { p.chance = 0; });
}

TimeManager& addTimeManager(PeepWorld& w, bool rewinding) {
    TimeManager& t = w.engine.createObject("TimeManager").addComponent<TimeManager>();
    t.isRewinding = rewinding;
    return t;
}

void expectFacing(const Peep& p, const Vec3& direction, float tolerance = 1e-3f) {
    Vec3 f = p.transform().forward();
    Vec3 d = glm::normalize(direction);
    EXPECT_NEAR(f.x, d.x, tolerance);
    EXPECT_NEAR(f.y, d.y, tolerance);
    EXPECT_NEAR(f.z, d.z, tolerance);
}

TEST(Peep, TakesTheSpawnersColourIntoItsOwnMaterialAtItsFirstFrame) {
    PeepWorld w;
    PeepManager& m = addQuietSpawner(w);
    m.currentColor = kRed;
    Peep& first = w.peepAt({8, 0, 40});
    w.frame();
    m.currentColor = kBlue;
    Peep& second = w.peepAt({8, 0, 42});
    w.frame();

    ASSERT_NE(first.mat.get(), nullptr);
    EXPECT_EQ(first.mat.get(), first.getComponent<engine::Model>());  // the root's model: the limbs share it
    EXPECT_EQ(first.mat->material().color, kRed);  // taken once: the later colour is the second's alone
    EXPECT_EQ(second.mat->material().color, kBlue);
}

TEST(Peep, SwitchesItsAnimatorOnAfterARandomDelayOfAtMostOneAndAHalfSeconds) {
    PeepWorld w;
    addQuietSpawner(w);
    std::vector<Peep*> peeps;
    for (int i = 0; i < 40; ++i) peeps.push_back(&w.peepAt({8, 0, 40.0f + 2 * i}));
    for (Peep* p : peeps) EXPECT_FALSE(p->anim->enabled());  // authored off

    std::vector<int> onAt(peeps.size(), -1);
    for (int frame = 1; frame <= 40; ++frame) {  // 2 s
        w.frame();
        for (size_t i = 0; i < peeps.size(); ++i)
            if (onAt[i] < 0 && peeps[i]->anim->enabled()) onAt[i] = frame;
    }
    std::set<int> distinct(onAt.begin(), onAt.end());
    for (int f : onAt) {
        EXPECT_GE(f, 1);
        EXPECT_LE(f, 31);  // the first frame at 0.05 s, plus at most 1.5 s
    }
    EXPECT_GE(distinct.size(), 12u);  // each its own delay
}

TEST(Peep, FacesTheGroundUnderTheVanEveryFrame) {
    PeepWorld w;
    addQuietSpawner(w);
    Peep& p = w.peepAt({8, 0.5f, 50});
    w.vehicle->setPosition({1, 3, 20});
    w.frame();
    EXPECT_EQ(p.player.get(), w.vehicle);
    EXPECT_EQ(p.lookVector, Vec3(1, 0, 20));  // height 0, not the van's nor the peep's
    expectFacing(p, Vec3(1, 0, 20) - Vec3(8, 0.5f, 50));

    w.vehicle->setPosition({-2, 3, 70});  // the van has gone by
    w.frame();
    expectFacing(p, Vec3(-2, 0, 70) - Vec3(8, 0.5f, 50));
    EXPECT_EQ(p.transform().position(), Vec3(8, 0.5f, 50));  // it turns, it does not walk
}

struct FleeCase {
    float x;
    float y;     // the peep's height: the ray looks at height 1 whatever it is
    float away;  // the sign of the heading along x
};

TEST(Peep, RunsStraightAwayFromTheCentreLineWhenACarComesUpBehindIt) {
    const FleeCase cases[] = {{8, 0, 1}, {-8, 0, -1}, {0, 0, 1}, {-0.5f, 0, -1}, {8, 0.6f, 1}};
    for (const FleeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", y " << c.y);
        PeepWorld w;
        addQuietSpawner(w);
        w.carAt({c.x, 0, 44});  // 1.5 high, its front at 46: 4 behind the peep, within the 12 of the ray
        Peep& p = w.peepAt({c.x, c.y, 50});
        w.frame();  // the first check runs at the first frame, and the peep runs in the same frame
        EXPECT_TRUE(p.carDetected);
        EXPECT_TRUE(p.anim->getBool("Move"));
        expectFacing(p, {c.away, 0, 0});
        EXPECT_NEAR(p.transform().position().x, c.x + c.away * 0.25f, 1e-4f);  // 0.05 s at 5 units/s
        w.frame();
        EXPECT_NEAR(p.transform().position().x, c.x + c.away * 0.5f, 1e-4f);
        EXPECT_NEAR(p.transform().position().z, 50, 1e-4f);
    }
}

TEST(Peep, StopsRunningOnceItHasLeftTheCarsLineAndFacesTheVanAgain) {
    PeepWorld w;
    addQuietSpawner(w);
    w.vehicle->setPosition({0, 0, 10});
    w.carAt({8, 0, 44}, peeptest::kCarLayer, {1, 1.5f, 4});  // covers x 7.5 .. 8.5
    Peep& p = w.peepAt({8, 0, 50});
    w.frames(4);  // up to 0.2 s: still running, its next check comes at 0.25 s
    EXPECT_TRUE(p.carDetected);
    w.frame();  // the check from x = 9: the ray passes the car by
    EXPECT_FALSE(p.carDetected);
    EXPECT_FALSE(p.anim->getBool("Move"));
    const float x = p.transform().position().x;
    EXPECT_NEAR(x, 9.25f, 1e-3f);
    w.frame();
    EXPECT_EQ(p.transform().position().x, x);
    expectFacing(p, Vec3(0, 0, 10) - p.transform().position());
}

struct NoCarCase {
    const char* what;
    Vec3 carPosition;
    int layer;
    Vec3 size;
};

TEST(Peep, StandsStillWhenNoCarIsOnItsLineWithinRangeOnTheCarLayer) {
    const NoCarCase cases[] = {
        {"no car", {100, 0, 0}, peeptest::kCarLayer, {1.8f, 1.5f, 4}},
        {"beyond the ray's 12", {8, 0, 35}, peeptest::kCarLayer, {1.8f, 1.5f, 4}},  // front at 37
        {"on another layer", {8, 0, 44}, 3, {1.8f, 1.5f, 4}},
        {"ahead of it", {8, 0, 56}, peeptest::kCarLayer, {1.8f, 1.5f, 4}},
        {"below the ray's height of 1", {8, 0, 44}, peeptest::kCarLayer, {1.8f, 0.9f, 4}},
        {"beside its line", {10, 0, 44}, peeptest::kCarLayer, {1.8f, 1.5f, 4}},
    };
    for (const NoCarCase& c : cases) {
        SCOPED_TRACE(c.what);
        PeepWorld w;
        addQuietSpawner(w);
        w.carAt(c.carPosition, c.layer, c.size);
        Peep& p = w.peepAt({8, 0, 50});
        w.frames(20);
        EXPECT_FALSE(p.carDetected);
        EXPECT_FALSE(p.anim->getBool("Move"));
        EXPECT_EQ(p.transform().position(), Vec3(8, 0, 50));
    }
}

TEST(Peep, TheFirstCheckComesAtTheFirstFrameAndTheNextOnesAFifthOfASecondApart) {
    PeepWorld w;
    addQuietSpawner(w);
    Peep& p = w.peepAt({8, 0, 50});
    w.frame();  // 0.05 s: the first check finds nothing
    w.carAt({8, 0, 44});
    w.frames(3);  // 0.20 s: the car is there, but no check has looked yet
    EXPECT_FALSE(p.carDetected);
    w.frame();  // 0.25 s: the second check
    EXPECT_TRUE(p.carDetected);
}

struct RewindCase {
    const char* what;
    bool timeManager;
    bool rewinding;
    bool flees;
};

TEST(Peep, ACarCountsUnlessTheTimeManagerRewinds) {
    const RewindCase cases[] = {
        {"no time manager in the level", false, false, true},
        {"a time manager at rest", true, false, true},
        {"a rewind runs", true, true, false},
    };
    for (const RewindCase& c : cases) {
        SCOPED_TRACE(c.what);
        PeepWorld w;
        addQuietSpawner(w);
        if (c.timeManager) addTimeManager(w, c.rewinding);
        w.carAt({8, 0, 44});
        Peep& p = w.peepAt({8, 0, 50});
        w.frames(2);
        EXPECT_EQ(p.carDetected, c.flees);
        EXPECT_EQ(p.anim->getBool("Move"), c.flees);
        EXPECT_EQ(p.transform().position().x > 8, c.flees);
    }
}

TEST(Peep, AFleeingPeepStopsAtItsNextCheckWhenARewindBeginsAndTurnsBackToTheVan) {
    PeepWorld w;
    addQuietSpawner(w);
    TimeManager& time = addTimeManager(w, false);
    w.vehicle->setPosition({0, 0, 10});
    w.carAt({8, 0, 44}, peeptest::kCarLayer, {6, 1.5f, 4});  // wide: the peep stays in its line
    Peep& p = w.peepAt({8, 0, 50});
    w.frame();
    ASSERT_TRUE(p.carDetected);
    time.isRewinding = true;
    w.frames(3);  // 0.20 s: the next check has not come yet
    EXPECT_TRUE(p.carDetected);
    w.frame();
    EXPECT_FALSE(p.carDetected);
    EXPECT_FALSE(p.anim->getBool("Move"));
    w.frame();
    expectFacing(p, Vec3(0, 0, 10) - p.transform().position());
}

TEST(Peep, ARampPeepNeverRunsYetTurnsToTheVan) {
    PeepWorld w;
    PeepManager& m = addQuietSpawner(w);
    w.vehicle->setPosition({2, 0, 10});
    w.carAt({8, 0, 44});
    Peep& p = w.peepAt({8, 1.2f, 50});
    p.rampPeep = true;  // as the ramp sets it, before the first frame
    w.frames(20);
    EXPECT_FALSE(p.carDetected);
    EXPECT_FALSE(p.anim->getBool("Move"));
    EXPECT_EQ(p.transform().position(), Vec3(8, 1.2f, 50));
    expectFacing(p, Vec3(2, 0, 10) - Vec3(8, 1.2f, 50));
    EXPECT_TRUE(m.peepList.empty());
}

TEST(Peep, AFakePeepOnlyTakesItsColourOnce) {
    PeepWorld w;
    PeepManager& m = addQuietSpawner(w);
    m.currentColor = kRed;
    w.vehicle->setPosition({2, 0, 10});
    w.carAt({8, 0, 44});
    Peep& p = w.peepAt({8, 0, 50});
    p.fakePeep = true;
    w.frame();
    EXPECT_EQ(p.mat->material().color, kRed);
    m.currentColor = kBlue;
    w.frames(40);
    EXPECT_EQ(p.mat->material().color, kRed);
    EXPECT_FALSE(p.anim->enabled());  // no delayed start
    EXPECT_FALSE(p.carDetected);      // no car check
    EXPECT_EQ(p.transform().rotation(), engine::identityRotation());  // no turning
    EXPECT_EQ(p.transform().position(), Vec3(8, 0, 50));
}

TEST(Peep, ARowPeepLeavesItsSpawnersListWhenDestroyed) {
    PeepWorld w;
    PeepManager& m = w.addSpawner([](PeepManager& p) { p.peep = engine::TemplateRef("Peep"); });
    w.frame();
    w.vehicle->setPosition({0, 0, 1e5f});
    w.frames(3);
    std::vector<engine::Ref<Peep>> before = m.peepList;
    ASSERT_GE(before.size(), 9u);
    Peep& outsider = w.peepAt({-8, 0, 30});
    m.chance = 0;  // no more rows from here on

    w.engine.destroy(before[1]->gameObject());
    w.engine.destroy(before[4]->gameObject());
    w.engine.destroy(outsider.gameObject());  // not listed: the list stays as it is
    EXPECT_EQ(m.peepList.size(), before.size());  // they go at the end of the frame
    w.frame();
    std::vector<engine::Ref<Peep>> expected = before;
    expected.erase(expected.begin() + 4);
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(m.peepList, expected);

    // With the spawner gone first, a peep destroyed later has no list to leave.
    engine::Ref<Peep> last = m.peepList.back();
    w.engine.destroy(m.gameObject());
    w.frame();
    w.engine.destroy(last->gameObject());
    w.frame();
    EXPECT_FALSE(last);
}

}  // namespace

// A traffic car: it drives only once started, brakes to the car ahead exactly, considers a lane
// change only at exactly equal speeds and never next to another car, cuts a lane move short, speeds
// up only into an empty lane, turns off to its own side, explodes at height 2, leaves the manager's
// list as it goes, and holds its looks while its time body is paused.
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "rewind/TimeBody.h"
#include "tests/game/TrafficWorld.h"

namespace {

using engine::Vec3;
using traffictest::TrafficWorld;

/// A car 8 behind another in the left lane (well inside the 15 of its look-ahead; the gaps between
/// their boxes stay beyond the 5 of the nearby test while the two drive equally fast).
struct Follow {
    explicit Follow(float behindSpeed, float aheadSpeed, float laneChangeChance = 0, uint64_t seed = 11)
        : w(seed) {
        behind = &w.car(Vec3(-4, 0, 100), behindSpeed);
        behind->laneChangeChance = laneChangeChance;
        ahead = &w.car(Vec3(-4, 0, 108), aheadSpeed);
        ahead->laneChangeChance = 0;
    }
    /// Both drive (the one ahead has nothing ahead of it: it keeps its speed).
    void start() {
        ahead->Initialize();
        behind->Initialize();
    }
    TrafficWorld w;
    Traffic* behind = nullptr;
    Traffic* ahead = nullptr;
};

TEST(TrafficCar, ACarThatIsNeverStartedNeverMovesNorSways) {
    TrafficWorld w;
    Traffic& car = w.car(Vec3(4, 0, 50), 20);
    w.seconds(2);
    EXPECT_EQ(car.transform().position(), Vec3(4, 0, 50));
    EXPECT_FALSE(car.initialized);
    EXPECT_EQ(car.rayOffset, Vec3(4, 1.5f, 50));  // the look-ahead origin follows it all the same
}

TEST(TrafficCar, ItDrivesAlongItsOwnForwardInScaledTime) {
    TrafficWorld w;
    Traffic& straight = w.car(Vec3(4, 0, 50), 10);
    Traffic& turned = w.car(Vec3(-40, 0, 50), 10);
    turned.transform().setEulerAngles(Vec3(0, 90, 0));  // facing +x
    straight.Initialize();
    turned.Initialize();
    engine::killTweens(turned.transform());  // no sway along the way it drives
    w.engine.time().setTimeScale(0.5f);
    w.seconds(2);  // one second of game time
    EXPECT_NEAR(straight.transform().position().z, 60, 0.05f);
    EXPECT_NEAR(straight.transform().position().x, 4, 1.0f);  // the sway stays within 1
    EXPECT_NEAR(turned.transform().position().z, 50, 1.0f);
    EXPECT_NEAR(turned.transform().position().x, -30, 1.05f);
}

TEST(TrafficCar, BrakingEndsExactlyOnTheSpeedOfTheCarAhead) {
    Follow f(20, 13.37f);
    f.start();
    f.w.seconds(0.25f);  // the first look (at 0.2 s) found the slower car
    EXPECT_TRUE(f.behind->speedAligned);
    EXPECT_LT(f.behind->speed, 20);
    f.w.seconds(0.5f);
    EXPECT_FALSE(f.behind->speedAligned);
    EXPECT_EQ(f.behind->speed, 13.37f);  // exactly: the next look sees equal speeds
}

TEST(TrafficCar, AFasterCarAheadChangesNothing) {
    Follow f(10, 20, 100);
    f.start();
    f.w.seconds(3);
    EXPECT_EQ(f.behind->speed, 10);
    EXPECT_NEAR(f.behind->transform().position().x, -4, 1.0f);  // swaying in its own lane only
}

TEST(TrafficCar, OnlyExactlyEqualSpeedsOfferALaneChange) {
    struct Case {
        float behind, ahead, chance;
        bool changes;
    } cases[] = {
        {12, 12, 100, true},           // equal, and the chance always wins
        {12, 12, 0, false},            // 0 beats no draw in [0, 100]
        {12, 12.0001f, 100, false},    // a hair faster ahead: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.behind << " behind " << c.ahead << ", chance " << c.chance);
        Follow f(c.behind, c.ahead, c.chance);
        f.start();
        f.w.seconds(5.8f);  // a look at 0.2 s and a lane move of at most 5 s
        const float x = f.behind->transform().position().x;
        if (c.changes) {
            EXPECT_NEAR(x, 4, 1.05f);
        } else {
            EXPECT_NEAR(x, -4, 1.05f);
        }
    }
}

TEST(TrafficCar, NoLaneChangeWhileAnythingIsNearTheMirrorPoint) {
    Follow f(12, 12, 100);
    Traffic& beside = f.w.car(Vec3(4, 0, 103), 12);  // keeps 3 from the mirror point: inside its 5
    beside.laneChangeChance = 0;
    beside.Initialize();
    f.start();
    f.w.seconds(3);
    EXPECT_NEAR(f.behind->transform().position().x, -4, 1.0f);
    EXPECT_EQ(f.behind->speed, 12);
}

TEST(TrafficCar, ALaneMoveStopsWhereItIsWhenAnotherCarComesClose) {
    Follow f(12, 12, 100);
    TrafficWorld& w = f.w;
    f.start();
    w.seconds(0.5f);  // the lane move has started (at 0.2 s)
    const float startX = f.behind->transform().position().x;
    ASSERT_GT(startX, -4.5f);
    // Another car drives up beside it: within 5 at its next test.
    engine::GameObject& other = w.blocker(f.behind->transform().position() + Vec3(0, 0, 3));
    w.seconds(0.6f);  // the tests come every randomTime / 10 <= 0.5 s
    const float stoppedX = f.behind->transform().position().x;
    w.engine.destroy(other);
    w.seconds(0.3f);
    EXPECT_EQ(f.behind->transform().position().x, stoppedX);  // no tween moves it any more
    EXPECT_LT(stoppedX, 3.0f);                                 // short of the other lane
}

TEST(TrafficCar, AfterALaneChangeItSpeedsUpOnlyIntoAnEmptyLane) {
    for (bool laneAheadTaken : {false, true}) {
        SCOPED_TRACE(laneAheadTaken ? "a car ahead in the new lane" : "the new lane empty");
        Follow f(12, 12, 100);
        Traffic& right = f.w.car(Vec3(4, 0, 110), 12);  // keeps 10 ahead of the new lane's place
        right.laneChangeChance = 0;
        if (laneAheadTaken) right.Initialize();
        else f.w.engine.destroy(right.gameObject());
        f.start();
        // The move lasts 2..5 s from 0.2 s; the speed tween 0.25 s after it.
        bool faster = false;
        for (int i = 0; i < 300 && !faster; ++i) {
            f.w.frame();
            faster = f.behind->speed > 12;
        }
        if (laneAheadTaken) {
            EXPECT_FALSE(faster);
        } else {
            ASSERT_TRUE(faster);
            f.w.seconds(0.3f);
            EXPECT_GE(f.behind->speed, 17);
            EXPECT_LE(f.behind->speed, 22);
        }
    }
}

TEST(TrafficCar, ATurnTakesTheCarToItsOwnSideAndEndsItsLooks) {
    struct Case {
        float x;
        float yaw;
    } cases[] = {{0, 90}, {3, 90}, {-0.01f, 270}};  // exactly on the centre line: to +x
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        TrafficWorld w;
        Traffic& car = w.car(Vec3(c.x, 0, 100), 15);
        w.car(Vec3(c.x, 0, 108), 5);  // a slower car ahead, never braked for once turned
        car.Initialize();
        car.FinishTurn();
        w.seconds(1.1f);
        EXPECT_NEAR(car.transform().eulerAngles().y, c.yaw, 0.01f);
        EXPECT_EQ(car.speed, 15);
        EXPECT_NEAR(car.transform().forward().x, c.yaw == 90 ? 1 : -1, 1e-4f);
    }
}

TEST(TrafficCar, AnExplosionStandsAtHeightTwoAndTheCarIsGone) {
    TrafficWorld w;
    TrafficManager& m = w.manager([](TrafficManager& t) { t.offset = 0; });
    w.frame();
    Traffic& car = w.car(Vec3(3, 7, 100), 15);
    m.traffic.emplace_back(&car);
    engine::Ref<Traffic> ref(&car);
    car.Explode();
    car.Explode();  // touched twice in one frame: one effect
    w.frame();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(m.traffic.empty());
    EXPECT_EQ(m.counts.explosions, 1);
    int effects = 0;
    for (engine::GameObject* o : w.engine.rootObjects()) {
        if (o->name() != "Bang") continue;
        ++effects;
        EXPECT_EQ(o->transform().position(), Vec3(3, 2, 100));
    }
    EXPECT_EQ(effects, 1);
}

TEST(TrafficCar, ADestroyedCarLeavesTheList) {
    TrafficWorld w;
    TrafficManager& m = w.manager([](TrafficManager& t) { t.offset = 0; });
    w.frame();
    Traffic& first = w.car(Vec3(-4, 0, 50), 15);
    Traffic& second = w.car(Vec3(4, 0, 50), 15);
    m.traffic.emplace_back(&first);
    m.traffic.emplace_back(&second);
    w.engine.destroy(first.gameObject());
    EXPECT_EQ(m.carsAlive(), 1);  // going already
    w.frame();
    ASSERT_EQ(m.traffic.size(), 1u);
    EXPECT_EQ(m.traffic[0].get(), &second);
}

TEST(TrafficCar, ItsLooksHoldWhileItsTimeBodyIsPaused) {
    // With a paused time body the car never brakes; without a time body, or with one running, it does.
    enum class Body { none, running, paused };
    for (Body body : {Body::none, Body::running, Body::paused}) {
        SCOPED_TRACE(static_cast<int>(body));
        Follow f(20, 10);
        if (body != Body::none) f.behind->gameObject().addComponent<TimeBody>().isPaused = body == Body::paused;
        f.start();
        EXPECT_EQ(f.behind->timebody.get() != nullptr, body != Body::none);
        f.w.seconds(1);
        if (body == Body::paused) {
            EXPECT_EQ(f.behind->speed, 20);
        } else {
            EXPECT_EQ(f.behind->speed, 10);
        }
    }
}

}  // namespace

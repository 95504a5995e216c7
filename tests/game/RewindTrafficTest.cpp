// Traffic cars in a rewind, as the content makes them (the empty car with its time body, a car
// model under it): switched off and their sway killed at the freeze, played back, and driving and
// swaying again at the end; a car with fewer records than the playback stops by itself and drives on
// while the others still go back.
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "tests/game/RewindFixture.h"
#include "traffic/Traffic.h"

namespace {

using engine::Vec3;
using rewindtest::framesOf;
using rewindtest::RewindWorld;

/// A traffic car of the content driving at `speed` from `at`.
Traffic& addCar(RewindWorld& w, const Vec3& at, float speed) {
    engine::GameObject* root = w.content->instantiate("TrafficCar", engine::Pose{at, engine::identityRotation()});
    EXPECT_NE(root, nullptr);
    w.content->instantiate("CarSedan", engine::Pose{at, engine::identityRotation()}, &root->transform());
    Traffic& car = *root->getComponent<Traffic>();
    car.speed = speed;
    car.Initialize();
    return car;
}

TimeBody& bodyOf(Traffic& car) { return *car.getComponent<TimeBody>(); }

TEST(RewindTraffic, CarsStopAtTheFreezeGoBackAndDriveOnSwaying) {
    RewindWorld w;
    Traffic& early = addCar(w, Vec3(-3, 0, 0), 10);
    w.steps(framesOf(3));  // more records than a playback takes
    Traffic& late = addCar(w, Vec3(3, 0, 0), 10);  // spawned half a second before the crash
    w.steps(framesOf(0.5f));
    ASSERT_EQ(bodyOf(early).traffic.get(), &early) << "the body finds its car";
    ASSERT_EQ(w.manager->timeBodies.size(), 2u);
    ASSERT_EQ(bodyOf(early).pointsInTime.size(), 161u);
    const size_t lateRecords = bodyOf(late).pointsInTime.size();
    ASSERT_NEAR(static_cast<double>(lateRecords), framesOf(0.5f), 1);

    w.manager->DoRewind();
    EXPECT_FALSE(early.enabled());
    EXPECT_FALSE(late.enabled());
    EXPECT_EQ(engine::killTweens(early.transform()), 0) << "its sway was killed";
    const float frozenZ = early.transform().position().z;
    w.steps(framesOf(1));
    EXPECT_EQ(early.transform().position().z, frozenZ) << "nothing drives while frozen";
    ASSERT_TRUE(w.manager->rewindStarted);

    // The late car runs out of records first: it stops by itself and drives on.
    w.steps(static_cast<int>(lateRecords) + 2);
    EXPECT_FALSE(bodyOf(late).isRewinding);
    EXPECT_TRUE(late.enabled());
    EXPECT_TRUE(bodyOf(early).isRewinding);
    const float lateZ = late.transform().position().z, earlyZ = early.transform().position().z;
    w.steps(10);
    EXPECT_GT(late.transform().position().z, lateZ + 1) << "driving on";
    EXPECT_LT(early.transform().position().z, earlyZ - 1) << "still going back";

    while (w.manager->isRewinding) w.steps(1);
    EXPECT_TRUE(early.enabled());
    EXPECT_LT(early.transform().position().z, frozenZ - 15) << "it went back along its way";
    const float z = early.transform().position().z;
    w.steps(framesOf(1));
    EXPECT_GT(early.transform().position().z, z + 1) << "and drives on";
    EXPECT_EQ(engine::killTweens(early.transform()), 1) << "swaying again";
    EXPECT_EQ(engine::killTweens(late.transform()), 2) << "swayed again when it stopped, and once more at the end";
}

TEST(RewindTraffic, DrivingIntoACarOfTheContentIsACrash) {
    RewindWorld w;
    PlayerController& van = w.drivingVan(20);
    addCar(w, Vec3(0, 0, 30), 0).setEnabled(false);  // standing in the van's way
    ASSERT_TRUE(w.driveUntilCrash(van));
    EXPECT_TRUE(w.manager->isRewinding);
    EXPECT_EQ(van.crashCounts.crashes, 1);
}

TEST(RewindTraffic, ADestroyedCarLeavesTheListAndTheRewindGoesOn) {
    RewindWorld w;
    Traffic& a = addCar(w, Vec3(-3, 0, 0), 10);
    Traffic& b = addCar(w, Vec3(3, 0, 10), 10);
    w.steps(framesOf(1));
    w.manager->DoRewind();
    w.steps(framesOf(1.5f));
    b.Explode();  // gone at the end of the frame, in the middle of the playback
    w.steps(1);
    ASSERT_EQ(w.manager->timeBodies.size(), 1u);
    EXPECT_EQ(w.manager->timeBodies[0].get(), &bodyOf(a));
    while (w.manager->isRewinding) w.steps(1);
    EXPECT_TRUE(a.enabled());
}

}  // namespace

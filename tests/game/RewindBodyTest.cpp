// Time bodies: the records (newest first, 161 kept, storage taken once), pause, playback, a body
// whose records run out, the van resuming from the last record played, and the manager's list.
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "tests/game/RewindFixture.h"

namespace {

using engine::Vec3;
using rewindtest::RewindWorld;

// Checks how a time body fills, plays back and uses up its records, each test in a fresh
// RewindWorld. The car tests place the car, step the world so that the pose is recorded, then
// drive the rewind by hand: set isPaused, call StartRewind, step, call StopRewind. This leaves out
// the manager's own timing, so single steps can be counted. Cars record into pointsInTime and the
// van into pointsInTimePhys, which holds velocities too. Playback takes records off the front, so
// the list shortens by one each step.
constexpr size_t kKept = RecordRing<PointInTime>::kCapacity;

/// Records one step per frame with the car at z = 0, 1, 2, ... (x marks the step as well).
void recordSteps(RewindWorld& w, TimeBody& car, int count, int first = 0) {
    for (int i = first; i < first + count; ++i) {
        // The position must be set before the step, since the step records the pose it finds. With
        // count 5 and first 10 the car stands at z 10 to 14 in turn. Halves are exact in float, so
        // the tests can compare positions with ==.
        car.transform().setPosition(Vec3(0.5f * i, 0, static_cast<float>(i)));
        w.steps(1);
    }
}

TEST(RewindRecords, TheRingKeepsTheNewestFirstAndDropsTheOldestPastItsCapacity) {
    RecordRing<int> ring;
    EXPECT_EQ(ring.storageBytes(), 0u) << "no storage before the first record";
    for (int i = 0; i < 400; ++i) {
        ring.pushFront(i);
        ASSERT_EQ(ring.size(), std::min<size_t>(i + 1, kKept));
        ASSERT_EQ(ring.front(), i);
        // The oldest value stays 0 until the ring is full: at i = 160 it is still 0, and at i =
        // 161 the first value is dropped and it becomes 1.
        ASSERT_EQ(ring.back(), std::max(0, i + 1 - static_cast<int>(kKept)));
        // The full storage is there from the first push, so a later push never has to allocate.
        ASSERT_EQ(ring.storageBytes(), kKept * sizeof(int));
    }
    // After 400 pushes index 0 holds 399 and index 160 holds 239.
    for (size_t k = 0; k < ring.size(); ++k) ASSERT_EQ(ring[k], 399 - static_cast<int>(k));
    // One value goes from each end, 399 and 239, which leaves 398 down to 240: 159 values.
    ring.popFront();
    ring.popBack();
    EXPECT_EQ(ring.front(), 398);
    EXPECT_EQ(ring.back(), 400 - static_cast<int>(kKept) + 1);
    EXPECT_EQ(ring.size(), kKept - 2);
    while (!ring.empty()) ring.popFront();
    ring.popFront();  // nothing to take: stays empty
    ring.popBack();
    EXPECT_EQ(ring.size(), 0u);
    // A push after pops on an empty ring shows that those pops left its size and ends intact: the
    // one value is both front and back.
    ring.pushFront(7);
    EXPECT_EQ(ring.front(), 7);
    EXPECT_EQ(ring.back(), 7);
}

TEST(RewindRecords, ACarAndTheVanEachKeepTheirNewest161RecordsInTheirOwnList) {
    RewindWorld w;
    TimeBody& car = w.addCarBody();
    PlayerController& van = w.drivingVan(20);
    TimeBody& vanBody = w.vanBody(van);
    ASSERT_TRUE(vanBody.isPlayer) << "the van's content marks its body as the player's";
    EXPECT_EQ(vanBody.playerRB.get(), van.rb.get());

    // The steps run the whole world, so these 300 frames fill the van's list as well as the car's.
    recordSteps(w, car, 300);
    ASSERT_EQ(car.pointsInTime.size(), kKept);
    EXPECT_EQ(car.pointsInTime.front().position.z, 299);
    // Of the frames 0 to 299 the newest 161 remain, so the oldest kept is 139.
    EXPECT_EQ(car.pointsInTime.back().position.z, 299 - static_cast<int>(kKept) + 1);
    EXPECT_EQ(car.pointsInTime[1].position.x, 0.5f * 298);
    EXPECT_TRUE(car.pointsInTimePhys.empty());
    EXPECT_EQ(car.pointsInTimePhys.storageBytes(), 0u) << "a car's van list takes no storage";

    ASSERT_EQ(vanBody.pointsInTimePhys.size(), kKept);
    EXPECT_TRUE(vanBody.pointsInTime.empty());
    EXPECT_EQ(vanBody.pointsInTime.storageBytes(), 0u);
    // The newest record is the van's pose and motion at the start of the last step.
    const PointInTimePhys& newest = vanBody.pointsInTimePhys.front();
    EXPECT_LT(newest.position.z, van.transform().position().z);
    // The record was taken before the step changed the speed, so the two velocities are only
    // close, not equal.
    EXPECT_NEAR(newest.velocity.z, van.rb->velocity().z, 0.5f);
    EXPECT_GT(newest.position.z, vanBody.pointsInTimePhys[1].position.z);
}

TEST(RewindRecords, RecordingTakesItsStorageOnceAndNeverGrowsIt) {
    RewindWorld w;
    std::vector<TimeBody*> cars;
    for (int i = 0; i < 100; ++i) cars.push_back(&w.addCarBody(Vec3(0, 0, static_cast<float>(i))));
    // One step gives each body its first record, and that is when a ring takes its storage.
    w.steps(1);
    size_t total = 0;
    for (TimeBody* c : cars) total += c->pointsInTime.storageBytes() + c->pointsInTimePhys.storageBytes();
    const size_t afterOne = total;
    // 500 steps go well past the capacity of 161, so dropping old records is covered as well as
    // filling up.
    w.steps(500);
    total = 0;
    for (TimeBody* c : cars) total += c->pointsInTime.storageBytes() + c->pointsInTimePhys.storageBytes();
    EXPECT_EQ(total, afterOne);
    // The limit leaves about 10,485 bytes for each body, its own size and its 161 records
    // together. A larger record type or capacity counts against it a hundredfold.
    EXPECT_LE(total + 100 * sizeof(TimeBody), 1024u * 1024u) << "100 recording bodies stay within 1 MB";
}

TEST(RewindRecords, APausedBodyRecordsNothingAndItsFirstRewindStepClearsThePause) {
    RewindWorld w;
    TimeBody& car = w.addCarBody();
    recordSteps(w, car, 10);
    car.isPaused = true;
    // The car is moved on to z = 14 while paused, but its newest record stays at 9. The first
    // playback step therefore has a visible jump to make.
    recordSteps(w, car, 5, 10);
    EXPECT_EQ(car.pointsInTime.size(), 10u);
    EXPECT_EQ(car.pointsInTime.front().position.z, 9);

    car.StartRewind();
    EXPECT_TRUE(car.isPaused) << "only a rewind step clears the pause";
    w.steps(1);
    EXPECT_FALSE(car.isPaused);
    EXPECT_TRUE(car.isRewinding);
    EXPECT_EQ(car.transform().position(), Vec3(4.5f, 0, 9)) << "the newest record first";
    w.steps(1);
    EXPECT_EQ(car.transform().position(), Vec3(4, 0, 8));
    // Each playback step uses up the record it plays: two of the ten are gone.
    EXPECT_EQ(car.pointsInTime.size(), 8u);
}

TEST(RewindRecords, ABodyWhoseRecordsRunOutStopsByItselfAndRecordsAgain) {
    RewindWorld w;
    TimeBody& car = w.addCarBody();
    recordSteps(w, car, 3);
    car.isPaused = true;
    car.StartRewind();
    w.steps(3);
    // Playing the last record does not end the rewind. The body stops only in the next step, when
    // it finds the list empty.
    EXPECT_TRUE(car.isRewinding);
    EXPECT_EQ(car.transform().position().z, 0) << "at its oldest record";
    w.steps(1);  // nothing left: it stops itself
    EXPECT_FALSE(car.isRewinding);
    EXPECT_TRUE(car.pointsInTime.empty());
    EXPECT_EQ(car.transform().position().z, 0);
    recordSteps(w, car, 2, 20);
    // Exactly two records: the step in which the body stopped itself added none.
    EXPECT_EQ(car.pointsInTime.size(), 2u);
    EXPECT_EQ(car.pointsInTime.front().position.z, 21);
    car.StopRewind();  // the manager's own stop later: harmless
    EXPECT_FALSE(car.isRewinding);
}

TEST(RewindRecords, ABodyStoppedBeforeItsFirstRewindStepRecordsAgainAtOnce) {
    RewindWorld w;
    TimeBody& car = w.addCarBody();
    recordSteps(w, car, 4);
    car.isPaused = true;
    car.StartRewind();
    // With no step in between, nothing has cleared the pause yet, so StopRewind has to do it.
    car.StopRewind();  // no physics step in between
    EXPECT_FALSE(car.isRewinding);
    EXPECT_FALSE(car.isPaused) << "a body left paused would record nothing until the next rewind";
    recordSteps(w, car, 1, 4);
    // No record was played, so the four old ones are still there and the new one joins them.
    EXPECT_EQ(car.pointsInTime.size(), 5u);
    EXPECT_EQ(car.pointsInTime.front().position.z, 4);
}

TEST(RewindRecords, TheVanResumesFromTheLastRecordPlayedWithItsVelocities) {
    RewindWorld w;
    PlayerController& van = w.drivingVan(25);
    TimeBody& body = w.vanBody(van);
    w.steps(60);
    ASSERT_GE(body.pointsInTimePhys.size(), 20u);
    // Copied by value, because playback removes records from the list. Index 9 is the tenth
    // newest, the one the tenth step plays.
    const PointInTimePhys wanted = body.pointsInTimePhys[9];  // ten steps back

    van.rb->setKinematic(true);  // as a crash leaves it
    body.isPaused = true;
    body.StartRewind();
    w.steps(10);
    EXPECT_EQ(body.transform().position(), wanted.position);
    EXPECT_EQ(body.lastPointPhys.velocity, wanted.velocity);
    body.StopRewind();
    EXPECT_FALSE(van.rb->isKinematic());
    // Compared straight after the stop, with no step in between, since a physics step could change
    // the velocities.
    EXPECT_EQ(van.rb->velocity(), wanted.velocity);
    EXPECT_EQ(van.rb->angularVelocity(), wanted.angularVelocity);
    EXPECT_EQ(van.rb->position(), wanted.position);
}

TEST(RewindRecords, TheVanStoppedBeforeItsFirstRewindStepStaysWhereItStands) {
    RewindWorld w;
    PlayerController& van = w.drivingVan(25);
    TimeBody& body = w.vanBody(van);
    w.steps(30);
    const Vec3 here = van.transform().position();
    van.rb->setKinematic(true);
    body.isPaused = true;
    body.StartRewind();
    body.StopRewind();
    // Not sent to the origin (the start line, long since cleared away on a real road).
    EXPECT_NEAR(glm::length(van.rb->position() - here), 0, 1.0f);
    EXPECT_GT(van.rb->velocity().z, 20) << "it drives on as it last drove";
}

TEST(RewindRecords, PlaybackPutsTheObjectsTweensBackToTheirStartAndLeavesThemPaused) {
    RewindWorld w;
    TimeBody& car = w.addCarBody(Vec3(1, 0, 0));
    w.steps(1);
    engine::tweenLocalMoveX(car.transform(), 5, 2).delay(0.1f);  // a sway under way
    // The delay takes 0.1 s, so the tween has run for 0.5 s of its 2 s and is well short of its
    // end.
    w.steps(rewindtest::framesOf(0.6f));
    ASSERT_GT(car.transform().localPosition().x, 1.5f);
    car.StartRewind();
    // Read before any step: StartRewind itself puts the tween back.
    EXPECT_EQ(car.transform().localPosition().x, 1) << "back at the tween's start";
    car.StopRewind();
    w.steps(rewindtest::framesOf(1));
    EXPECT_EQ(car.transform().localPosition().x, 1) << "and it stays paused";
    // The tween still exists, so it was paused and not killed. The manager's freeze, which kills
    // tweens, is not used here.
    EXPECT_EQ(w.engine.tweens().count(), 1u);
}

TEST(RewindRecords, BodiesJoinTheManagersListAtTheirFirstFrameAndLeaveItWhenDestroyed) {
    RewindWorld w;
    TimeBody& a = w.addCarBody(Vec3(0, 0, 0), "A");
    TimeBody& b = w.addCarBody(Vec3(0, 0, 5), "B");
    EXPECT_TRUE(w.manager->timeBodies.empty()) << "not before their first frame";
    w.steps(1);
    ASSERT_EQ(w.manager->timeBodies.size(), 2u);
    // The list follows the order in which the bodies were created.
    EXPECT_EQ(w.manager->timeBodies[0].get(), &a);
    EXPECT_EQ(w.manager->timeBodies[1].get(), &b);
    w.engine.destroy(a.gameObject());
    w.steps(1);
    ASSERT_EQ(w.manager->timeBodies.size(), 1u);
    EXPECT_EQ(w.manager->timeBodies[0].get(), &b);
}

TEST(RewindRecords, WithoutATimeManagerABodyStillRecords) {
    RewindWorld w(false);
    TimeBody& car = w.addCarBody();
    // The world is built without a manager, so recording must not depend on finding one.
    recordSteps(w, car, 5);
    EXPECT_EQ(car.pointsInTime.size(), 5u);
    w.engine.destroy(car.gameObject());
    w.steps(1);  // leaving a list that does not exist
}

}  // namespace

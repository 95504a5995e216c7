// The autopilot's tap: when a crash is rewound it lets the playback run, then lifts the finger for a
// frame and taps, ending the playback; with no rewind under way it never lifts.
#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "tests/game/RewindFixture.h"

namespace {

using engine::Vec3;
using rewindtest::framesOf;
using rewindtest::RewindWorld;

TEST(VehicleAutopilotRewind, ItTapsOnceThePlaybackHasRunItsFramesAndEndsIt) {
    RewindWorld w(true, 3);
    w.addRoad();
    PlayerController& van = w.addVan();
    auto& pilot = w.engine.input().setSource(std::make_unique<app::Autopilot>(3));
    w.addObstacle("Enviro", Vec3(0, 1.5f, 120), Vec3(30, 3, 1));  // across both lanes
    int lifts = 0;
    for (int i = 0; i < framesOf(20) && !van.crashed; ++i) {
        w.steps(1);
        if (van.move) lifts += !w.engine.input().held();
    }
    ASSERT_TRUE(van.crashed);
    EXPECT_EQ(lifts, 0) << "the finger stays down while driving";

    while (!w.manager->rewindStarted) {
        w.steps(1);
        ASSERT_TRUE(w.engine.input().held()) << "no tap while frozen";
    }
    int playbackFrames = 1;  // the frame that began the playback
    while (w.engine.input().held()) {
        w.steps(1);
        ++playbackFrames;
        ASSERT_TRUE(w.manager->isRewinding);
    }
    // The bot's finger first sees the playback in the next frame's input, and lifts in the frame after
    // the one that reached its time.
    EXPECT_NEAR(playbackFrames, rewindtest::framesOf(app::Autopilot::kRewindTapSeconds), 4);
    w.steps(1);
    EXPECT_TRUE(w.engine.input().pressedThisFrame());
    EXPECT_FALSE(w.manager->isRewinding) << "the tap ended the playback";
    EXPECT_EQ(w.manager->counts.rewindsCutShort, 1);
    EXPECT_FALSE(pilot.levelFinished());
    // Back on the road 1.5 s before the wall: the bot drives into it again and the wreck ends its level.
    for (int i = 0; i < framesOf(10) && !van.crashCounts.wrecked; ++i) w.steps(1);
    EXPECT_TRUE(van.crashCounts.wrecked);
    EXPECT_TRUE(pilot.levelFinished());
}

}  // namespace

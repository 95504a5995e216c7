// Touches claimed before the game sees them (the HUD's buttons): a claimed touch is invisible to the
// game from its press to its release, and the claimer hears where it ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using namespace engine;

/// Claims touches that go down in the top half of a 960-pixel screen; records what it hears.
class TopHalfClaimer : public PointerClaimer {
public:
    bool claimTouch(Vec2 point) override {
        heard.push_back("claim? " + std::to_string(static_cast<int>(point.y)));
        return point.y < 480;
    }
    void endTouch(Vec2 point) override {
        heard.push_back("end " + std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y)));
    }
    std::vector<std::string> heard;
};

struct Seen {
    bool held, pressed;
};

class InputClaim : public ::testing::Test {
protected:
    void SetUp() override {
        finger = &engine.input().setSource(std::make_unique<ScriptedInput>());
        engine.input().setClaimer(&claimer);
    }
    Seen frame() {
        engine.runFrame(1.0f / 60.0f);
        return {engine.input().held(), engine.input().pressedThisFrame()};
    }

    Engine engine;
    ScriptedInput* finger = nullptr;
    TopHalfClaimer claimer;
};

TEST_F(InputClaim, AClaimedTouchNeverReachesTheGame) {
    finger->press(100, 200.0f);
    Seen down = frame();
    finger->moveTo(300, 900.0f);  // sliding off the claimed area does not give the touch back
    Seen moved = frame();
    finger->release();
    Seen up = frame();
    for (const Seen& s : {down, moved, up}) {
        EXPECT_FALSE(s.held);
        EXPECT_FALSE(s.pressed);
    }
    EXPECT_EQ(claimer.heard, (std::vector<std::string>{"claim? 200", "end 300,900"}));
    EXPECT_FALSE(engine.input().touchClaimed());

    // The next touch, below the claimed area, is the game's.
    finger->press(120, 700.0f);
    Seen game = frame();
    EXPECT_TRUE(game.held);
    EXPECT_TRUE(game.pressed);
    EXPECT_EQ(claimer.heard.back(), "claim? 700");
}

TEST_F(InputClaim, ATapWithinOneFrameIsClaimedAndEndedAtOnce) {
    finger->press(50, 100.0f);
    finger->release();
    Seen tap = frame();
    EXPECT_FALSE(tap.pressed);
    EXPECT_EQ(claimer.heard, (std::vector<std::string>{"claim? 100", "end 50,100"}));
    EXPECT_FALSE(engine.input().touchClaimed());
}

TEST_F(InputClaim, APointerWithoutAHeightIsNeverOffered) {
    finger->press(50);  // the steering finger of a script or the autopilot
    Seen s = frame();
    EXPECT_TRUE(s.pressed);
    EXPECT_TRUE(claimer.heard.empty());
}

TEST_F(InputClaim, APressBetweenTwoSamplesEndsTheClaimedTouchAndIsJudgedOnItsOwn) {
    finger->press(10, 100.0f);
    frame();
    // Up and down again before the next sample, now below the claimed area.
    finger->release();
    finger->press(20, 800.0f);
    Seen again = frame();
    EXPECT_TRUE(again.pressed);
    EXPECT_TRUE(again.held);
    EXPECT_EQ(claimer.heard, (std::vector<std::string>{"claim? 100", "end 10,100", "claim? 800"}));
}

TEST_F(InputClaim, WithoutAClaimerEveryTouchIsTheGames) {
    engine.input().setClaimer(nullptr);
    finger->press(10, 100.0f);
    Seen s = frame();
    EXPECT_TRUE(s.pressed);
    EXPECT_TRUE(s.held);
    EXPECT_TRUE(claimer.heard.empty());
}

}  // namespace

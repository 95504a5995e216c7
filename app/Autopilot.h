#pragma once
// A bot's finger: plays the game through the same pointer input as a player. After a short moment it
// presses once (the van starts), then keeps the finger down and slides it left and right to steer the
// van into a chosen lane, changing lanes now and then and away from anything solid ahead in its lane
// (a sphere cast along the road). When a crash is being rewound it lets the playback run for
// kRewindTapSeconds of game time, then lifts the finger for one frame and taps, ending the playback
// there: far enough back to steer around what it hit.
// Deterministic: the same seed and the same world give the same finger.
//
// It finds the van through the game hub each frame, so it keeps working across scene loads; while
// there is no van the finger is up.
#include <cstdint>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

class PlayerController;

namespace app {

class Autopilot : public engine::InputSource {
public:
    explicit Autopilot(uint64_t seed, int screenWidth = 540);

    engine::PointerSample sample() override;
    int screenWidth() const override { return width_; }

    /// The level is over for the bot: the store has been placed and the van has stopped after
    /// driving, or has reached the store; or the van has been wrecked.
    bool levelFinished() const;
    /// World x of the lane the bot steers for.
    float targetLaneX() const { return laneSign_ * kLaneX; }

    static constexpr float kLaneX = 3.0f;            // lane centres at ±kLaneX (world units)
    static constexpr int kPressDelayFrames = 30;     // frames the finger waits before the first press
    static constexpr float kLookAhead = 30.0f;       // units of road checked ahead of the van
    static constexpr float kRewindTapSeconds = 2.5f; // game seconds of playback before the bot's tap

private:
    float steerTowardLane(const PlayerController& van);
    bool laneBlocked(float laneX, const PlayerController& van) const;
    void chooseLane(const PlayerController& van);
    /// True in the one frame the finger is up before the tap that ends a rewind's playback.
    bool liftForRewindTap();

    engine::Random random_;
    int width_;
    int framesWaited_ = 0;
    bool held_ = false;
    bool vanStarted_ = false;   // the press has been made for the van in the current scene
    float laneSign_ = -1;       // -1 left lane, +1 right lane
    int framesToLaneChange_ = 0;
    double playbackStart_ = -1; // game time the current rewind's playback was first seen; -1: none
    bool tapped_ = false;       // the current playback has had its tap
    engine::Ref<PlayerController> van_;  // the van the press was made for
};

}  // namespace app

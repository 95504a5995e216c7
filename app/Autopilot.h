#pragma once
// A bot's finger: plays the game through the same pointer input as a player. After a short moment it
// presses once (the van starts), then keeps the finger down and slides it left and right to steer the
// van into a chosen lane, changing lanes now and then and away from anything solid ahead in its lane
// (a sphere cast along the road). Deterministic: the same seed and the same world give the same finger.
//
// It finds the van through the game hub each frame, so it keeps working across scene loads; while
// there is no van the finger is up. Once the level is won and the HUD shows its next button, the bot
// lifts the finger and taps the button, as a player would.
#include <cstdint>
#include <optional>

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
    /// driving, or has reached the store.
    bool levelFinished() const;
    /// World x of the lane the bot steers for.
    float targetLaneX() const { return laneSign_ * kLaneX; }

    static constexpr float kLaneX = 3.0f;            // lane centres at ±kLaneX (world units)
    static constexpr int kPressDelayFrames = 30;     // frames the finger waits before the first press
    static constexpr float kLookAhead = 30.0f;       // units of road checked ahead of the van
    static constexpr int kTapRetryFrames = 30;       // frames between two taps of the next button

private:
    /// The tap on the HUD's next button when it is on screen, else nothing.
    std::optional<engine::PointerSample> tapNextButton();
    float steerTowardLane(const PlayerController& van);
    bool laneBlocked(float laneX, const PlayerController& van) const;
    void chooseLane(const PlayerController& van);

    engine::Random random_;
    int width_;
    int framesWaited_ = 0;
    bool held_ = false;
    bool vanStarted_ = false;   // the press has been made for the van in the current scene
    float laneSign_ = -1;       // -1 left lane, +1 right lane
    int framesToLaneChange_ = 0;
    int framesToNextTap_ = 0;
    engine::Ref<PlayerController> van_;  // the van the press was made for
};

}  // namespace app

#pragma once
// A bot's finger: plays the game through the same pointer input as a player. After a short moment it
// presses once (the van starts), then keeps the finger down and slides it left and right to steer the
// van into a chosen lane, changing lanes now and then and away from anything solid ahead in its lane
// (a sphere cast along the road). Rows of peeps ahead draw it to the road side when the way there
// and along the row is clear, so that it picks them up. Deterministic: the same seed and the same world give the same finger.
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
    /// driving, or has reached the store.
    bool levelFinished() const;
    /// World x of the lane the bot steers for.
    float targetLaneX() const { return laneSign_ * kLaneX; }
    /// World x the bot steers for now: a row of peeps it can reach safely, else its lane.
    float targetX() const { return hasRow_ ? rowX_ : targetLaneX(); }

    /// Goes for the rows of peeps (on by default). Off, the bot keeps to its lanes: a run that
    /// measures the road rather than the pickups (its swerves to the road side roll the van).
    bool goForRows = true;

    static constexpr float kLaneX = 3.0f;            // lane centres at ±kLaneX (world units)
    static constexpr int kPressDelayFrames = 30;     // frames the finger waits before the first press
    static constexpr float kLookAhead = 30.0f;       // units of road checked ahead of the van
    static constexpr float kRowLookAhead = 45.0f;    // units ahead within which the bot goes for a row

private:
    float steerTowardLane(const PlayerController& van);
    bool laneBlocked(float laneX, const PlayerController& van) const;
    void chooseLane(const PlayerController& van);
    void chooseRow(const PlayerController& van);

    engine::Random random_;
    int width_;
    int framesWaited_ = 0;
    bool held_ = false;
    bool vanStarted_ = false;   // the press has been made for the van in the current scene
    float laneSign_ = -1;       // -1 left lane, +1 right lane
    int framesToLaneChange_ = 0;
    engine::Ref<PlayerController> van_;  // the van the press was made for
    bool hasRow_ = false;       // steering for a row of peeps at rowX_
    float rowX_ = 0;
};

}  // namespace app

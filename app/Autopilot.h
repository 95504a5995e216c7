#pragma once
// A bot's finger: plays the game through the same pointer input as a player. After a short moment it
// presses once (the van starts), then keeps the finger down and slides it left and right to steer the
// van into a chosen lane, changing lanes now and then and away from anything solid ahead in its lane
// (a sphere cast along the road). Traffic it dodges: every few frames it looks at the cars ahead on
// the car layer (CarDodger) and, when its lane would meet one within the next seconds, steers for the
// sideways place that meets none, or none for longest: the other lane, or the gap between two cars
// side by side. A rival car it drives into when nothing else is met on the way.
// When a crash is being rewound it lets the playback run for
// kRewindTapSeconds of game time, then lifts the finger for one frame and taps, ending the playback
// there: far enough back to steer around what it hit.
// Deterministic: the same seed and the same world give the same finger.
//
// It finds the van through the game hub each frame, so it keeps working across scene loads; while
// there is no van the finger is up. Once the level is won and the HUD shows its next button, the bot
// lifts the finger and taps the button, as a player would.
#include <cstdint>
#include <optional>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "app/CarDodger.h"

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
    /// World x of the lane the bot keeps to when the traffic lets it.
    float targetLaneX() const { return laneSign_ * kLaneX; }
    /// World x the bot steers for now: its lane, or the place the traffic leaves free.
    float targetX() const { return targetX_; }
    /// The traffic as the bot saw it last.
    const CarDodger& dodger() const { return dodger_; }

    static constexpr float kLaneX = 3.0f;            // lane centres at ±kLaneX (world units)
    static constexpr int kPressDelayFrames = 30;     // frames the finger waits before the first press
    static constexpr float kLookAhead = 30.0f;       // units of road checked ahead of the van
    static constexpr int kTrafficLookFrames = 3;     // frames between two looks ahead (lane and traffic)
    static constexpr float kDodgeLimitX = 4.8f;      // the bot steers for no x further out than this
    static constexpr float kWeaveSeconds = 0.6f;     // a dodge may turn the other way after this long
    static constexpr float kDodgeStepX = 0.25f;      // spacing of the sideways places it weighs
    static constexpr int kTapRetryFrames = 30;       // frames between two taps of the next button
    static constexpr float kRewindTapSeconds = 2.5f; // game seconds of playback before the bot's tap

private:
    /// The tap on the HUD's next button when it is on screen, else nothing.
    std::optional<engine::PointerSample> tapNextButton();
    float steerTowardLane(const PlayerController& van);
    bool laneBlocked(float laneX, const PlayerController& van) const;
    /// Keeps or changes the lane; `look` also checks the lane ahead for something solid.
    void chooseLane(const PlayerController& van, bool look);
    /// Sets targetX_: the lane when its way is clear of cars, else the best place to dodge to.
    void dodgeTraffic(const PlayerController& van);
    /// True in the one frame the finger is up before the tap that ends a rewind's playback.
    bool liftForRewindTap();

    engine::Random random_;
    int width_;
    int framesWaited_ = 0;
    bool held_ = false;
    bool vanStarted_ = false;   // the press has been made for the van in the current scene
    float laneSign_ = -1;       // -1 left lane, +1 right lane
    int framesToLaneChange_ = 0;
    float targetX_ = -kLaneX;
    int framesToTrafficLook_ = 0;
    CarDodger dodger_;
    int framesToNextTap_ = 0;
    double playbackStart_ = -1; // game time the current rewind's playback was first seen; -1: none
    bool tapped_ = false;       // the current playback has had its tap
    engine::Ref<PlayerController> van_;  // the van the press was made for
};

}  // namespace app

#pragma once
// The primary pointer (mouse or first touch) and the screen width, sampled once per frame so that
// the physics steps and the each-frame hooks of one frame see the same pointer.
//
// A touch that starts on something drawn over the game (a HUD button) can be claimed by it: the
// claimer is asked when the pointer goes down, and a claimed touch, from its press to its release,
// never reaches the game (no press, not held). A press on the restart button is not also a steer.
#include <memory>
#include <optional>

#include "engine/core/Math.h"

namespace engine {

struct PointerSample {
    bool held = false;      // the pointer is down
    bool pressed = false;   // it went down since the previous sample
    float x = 0;            // pixels from the screen's left edge
    /// Pixels from the screen's top edge; nothing when the source gives no height (the autopilot's
    /// steering finger, a script that only steers): such a pointer is never on the HUD.
    std::optional<float> y = std::nullopt;
};

/// Takes touches before the game sees them (the HUD's buttons).
class PointerClaimer {
public:
    virtual ~PointerClaimer() = default;
    /// The pointer went down at `point` (pixels from the screen's top-left corner): true keeps this
    /// touch, down to its release, from the game.
    virtual bool claimTouch(Vec2 point) = 0;
    /// The claimed touch ended: the pointer went up at `point`.
    virtual void endTouch(Vec2 point) = 0;
};

/// Where pointer input comes from: the window, a test script or the autopilot.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual PointerSample sample() = 0;
    virtual int screenWidth() const = 0;
};

/// A source the caller drives by hand: tests press, move and release between frames.
class ScriptedInput : public InputSource {
public:
    explicit ScriptedInput(int screenWidth = 540) : width_(screenWidth) {}
    /// The finger goes down at `x` (and at height `y`, pixels from the top, when given).
    void press(float x, std::optional<float> y = std::nullopt) {
        state_.x = x;
        state_.y = y;
        if (!state_.held) pressedPending_ = true;
        state_.held = true;
    }
    void moveTo(float x, std::optional<float> y = std::nullopt) {
        state_.x = x;
        state_.y = y;
    }
    void release() { state_.held = false; }
    void setScreenWidth(int w) { width_ = w; }

    PointerSample sample() override {
        PointerSample s = state_;
        s.pressed = pressedPending_;
        pressedPending_ = false;
        return s;
    }
    int screenWidth() const override { return width_; }

private:
    PointerSample state_;
    bool pressedPending_ = false;
    int width_;
};

class Input {
public:
    bool pressedThisFrame() const { return current_.pressed; }
    bool held() const { return current_.held; }
    float pointerX() const { return current_.x; }
    /// Pixels from the top edge, when the source gives a height.
    std::optional<float> pointerY() const { return current_.y; }
    int screenWidth() const { return source_ ? source_->screenWidth() : 540; }

    /// Replaces the source; returns the new one for the caller to drive.
    template <class S> S& setSource(std::unique_ptr<S> s) {
        S& ref = *s;
        source_ = std::move(s);
        return ref;
    }
    InputSource* source() const { return source_.get(); }

    /// Sets who may claim touches (nullptr: nobody); the claimer must outlive its setting.
    void setClaimer(PointerClaimer* claimer);
    PointerClaimer* claimer() const { return claimer_; }
    /// The last sample belongs to a claimed touch (the game saw the pointer up).
    bool touchClaimed() const { return claimed_; }

    /// Takes the frame's sample from the source; a claimed touch reaches the game as a pointer that is up.
    void sample();

private:
    std::unique_ptr<InputSource> source_;
    PointerSample current_;
    PointerClaimer* claimer_ = nullptr;
    bool claimed_ = false;       // a claimed touch is down
    Vec2 lastPoint_{0, 0};       // where the claimed touch was last seen
};

}  // namespace engine

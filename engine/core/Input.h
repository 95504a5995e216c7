#pragma once
// The primary pointer (mouse or first touch) and the screen width, sampled once per frame so that
// the physics steps and the each-frame hooks of one frame see the same pointer.
#include <memory>

namespace engine {

struct PointerSample {
    bool held = false;      // the pointer is down
    bool pressed = false;   // it went down since the previous sample
    float x = 0;            // pixels from the screen's left edge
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
    void press(float x) {
        state_.x = x;
        if (!state_.held) pressedPending_ = true;
        state_.held = true;
    }
    void moveTo(float x) { state_.x = x; }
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
    int screenWidth() const { return source_ ? source_->screenWidth() : 540; }

    /// Replaces the source; returns the new one for the caller to drive.
    template <class S> S& setSource(std::unique_ptr<S> s) {
        S& ref = *s;
        source_ = std::move(s);
        return ref;
    }
    InputSource* source() const { return source_.get(); }

    void sample() { current_ = source_ ? source_->sample() : PointerSample{}; }

private:
    std::unique_ptr<InputSource> source_;
    PointerSample current_;
};

}  // namespace engine

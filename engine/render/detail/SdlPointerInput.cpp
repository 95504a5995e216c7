/*
 * Folds mouse and touch events into a single pointer. handle() updates the shared PointerState as
 * events arrive, and sample() copies it out and clears the pending press. Whichever of mouse or
 * finger goes down first owns the pointer until it is released or the window loses focus;
 * fingerDown and finger record a touch owner.
 */
#include "engine/render/detail/SdlPointerInput.h"

#include <algorithm>

namespace engine {

namespace {
// A negative extent counts as 0, because std::clamp needs a lower bound that is not above the
// upper one.
float clampTo(float v, int extent) { return std::clamp(v, 0.0f, static_cast<float>(std::max(extent, 0))); }
}  // namespace

// Leaves pressedPending set, so a tap that begins and ends between two samples still reports
// pressed, with held false.
void PointerState::release() {
    held = false;
    fingerDown = false;
}

void PointerState::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events; those come through the finger events below.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || held) break;
            held = true;
            pressedPending = true;
            x = clampTo(static_cast<float>(e.button.x), windowWidth);
            y = clampTo(static_cast<float>(e.button.y), windowHeight);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown) break;
            held = false;
            x = clampTo(static_cast<float>(e.button.x), windowWidth);
            y = clampTo(static_cast<float>(e.button.y), windowHeight);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown) break;
            x = clampTo(static_cast<float>(e.motion.x), windowWidth);
            y = clampTo(static_cast<float>(e.motion.y), windowHeight);
            break;
        case SDL_FINGERDOWN:
            if (held) break;  // a second finger, or a finger while the mouse is down
            held = true;
            pressedPending = true;
            fingerDown = true;
            finger = e.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window: 0.5 in a window 540 wide
            // becomes 270.
            x = clampTo(e.tfinger.x * static_cast<float>(windowWidth), windowWidth);
            y = clampTo(e.tfinger.y * static_cast<float>(windowHeight), windowHeight);
            break;
        case SDL_FINGERMOTION:
            if (fingerDown && e.tfinger.fingerId == finger) {
                x = clampTo(e.tfinger.x * static_cast<float>(windowWidth), windowWidth);
                y = clampTo(e.tfinger.y * static_cast<float>(windowHeight), windowHeight);
            }
            break;
        case SDL_FINGERUP:
            // Only the owning finger ends the press. After a focus loss fingerDown is already
            // false, so a late finger-up changes nothing.
            if (!fingerDown || e.tfinger.fingerId != finger) break;
            x = clampTo(e.tfinger.x * static_cast<float>(windowWidth), windowWidth);
            y = clampTo(e.tfinger.y * static_cast<float>(windowHeight), windowHeight);
            release();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release();  // no button stays stuck down
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                windowWidth = e.window.data1;
                windowHeight = e.window.data2;
            }
            break;
        default:
            break;
    }
}

PointerSample SdlPointerInput::sample() {
    PointerSample s;
    s.held = state_->held;
    s.pressed = state_->pressedPending;
    s.x = state_->x;
    s.y = state_->y;
    // Reading consumes the press, so one sample at most reports it; two presses between samples
    // count as one.
    state_->pressedPending = false;
    return s;
}

}  // namespace engine

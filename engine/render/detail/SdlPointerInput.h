#pragma once
// The primary pointer of the window: the mouse, or the first finger down (touch screens). Positions
// are window pixels from the left and top edges, clamped to the window.
#include "engine/core/detail/EngineOnly.h"

#include <memory>

#include <SDL2/SDL.h>

#include "engine/core/Input.h"

namespace engine {

/// The primary pointer as the window's events leave it.
struct PointerState {
    bool held = false;
    bool pressedPending = false;   // went down since the last sample
    float x = 0;                   // window pixels from the left edge
    float y = 0;                   // window pixels from the top edge
    SDL_FingerID finger = 0;
    bool fingerDown = false;       // the primary pointer is a finger
    int windowWidth = 540;
    int windowHeight = 960;

    /// Updates the state from one event (mouse, touch, focus and resize events; others are ignored).
    void handle(const SDL_Event& e);
    void release();
};

/// An input source over a window's pointer state; the state is shared so that the source stays safe
/// after the window is gone.
class SdlPointerInput : public InputSource {
public:
    explicit SdlPointerInput(std::shared_ptr<PointerState> state) : state_(std::move(state)) {}
    PointerSample sample() override;
    int screenWidth() const override { return state_->windowWidth; }

private:
    std::shared_ptr<PointerState> state_;
};

}  // namespace engine

#include "engine/core/Input.h"

namespace engine {

void Input::setClaimer(PointerClaimer* claimer) {
    claimer_ = claimer;
    claimed_ = false;
}

void Input::sample() {
    PointerSample raw = source_ ? source_->sample() : PointerSample{};
    if (!claimer_) {
        current_ = raw;
        return;
    }
    const bool known = raw.y.has_value();
    const Vec2 point(raw.x, raw.y.value_or(0));
    bool hide = false;
    if (claimed_) {
        // A new press means the claimed touch went up between two samples, where it was last seen.
        if (raw.pressed || !raw.held) {
            claimed_ = false;
            claimer_->endTouch(raw.pressed || !known ? lastPoint_ : point);
        }
        hide = !raw.pressed;
    }
    if (raw.pressed && known && claimer_->claimTouch(point)) {
        hide = true;
        claimed_ = true;
        // Down and up within one frame: a tap, ended where it went down.
        if (!raw.held) {
            claimed_ = false;
            claimer_->endTouch(point);
        }
    }
    if (claimed_ && known) lastPoint_ = point;
    current_ = raw;
    if (hide) {
        current_.pressed = false;
        current_.held = false;
    }
}

}  // namespace engine

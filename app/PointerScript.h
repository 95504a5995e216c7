#pragma once
// A pointer script: the player's finger written down, one event per line, for runs anyone can
// reproduce by hand (--input FILE).
//
//   # comment
//   60 down 270       frame 60: the finger goes down 270 pixels from the screen's left edge
//   90 move 400       frame 90: it slides to x = 400
//   150 up            frame 150: it is lifted
//   900 down 270 758  frame 900: the finger goes down at x = 270, 758 pixels from the top edge
//   900 up            (a tap on the HUD's next button)
//
// FRAME counts the program's frames from 0: an event is seen by the input of that frame (the input
// is sampled once at the start of each frame). X is in pixels of the game's screen, 0 to its width
// (540 by default, headless too); the optional Y in pixels from its top edge, 0 to its height (960).
// A finger given no Y steers and never touches the HUD; one that goes down with a Y on a HUD button
// presses the button instead of steering (a move without Y keeps the last Y). Events come in frame order; several may share a frame (a down and
// an up in one frame are a tap). The finger must be down to move or be lifted, and up to go down.
// Blank lines and lines whose first non-blank character is '#' are skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace app {

struct PointerEvent {
    enum class Kind { down, move, up };
    uint64_t frame = 0;
    Kind kind = Kind::down;
    float x = 0;     // pixels from the screen's left edge (down and move)
    int line = 0;    // line of the script it came from
    std::optional<float> y = std::nullopt;   // pixels from the screen's top edge, when given (down and move)
};

struct PointerScript {
    std::vector<PointerEvent> events;   // in frame order
    int screenWidth = 540;
    int screenHeight = 960;
};

/// Parses a script's text. On a mistake returns false with `error` = "line N: what is wrong".
bool parsePointerScript(const std::string& text, int screenWidth, int screenHeight, PointerScript& out,
                        std::string& error);

/// Reads and parses the script at `path`; a mistake gives "<path>: line N: what is wrong", an
/// unreadable file "<path> cannot be opened" (or why it cannot be read).
bool loadPointerScript(const std::string& path, int screenWidth, int screenHeight, PointerScript& out,
                       std::string& error);

/// Plays a script through the engine's input: each sample is one frame, from frame 0. After the last
/// event the finger stays as it was left.
class ScriptedPointer : public engine::InputSource {
public:
    explicit ScriptedPointer(PointerScript script) : script_(std::move(script)) {}

    engine::PointerSample sample() override;
    int screenWidth() const override { return script_.screenWidth; }

    /// Frames sampled so far (the frame the next sample is for).
    uint64_t frame() const { return frame_; }

private:
    PointerScript script_;
    size_t next_ = 0;
    uint64_t frame_ = 0;
    engine::PointerSample state_;
    bool pressedPending_ = false;
};

}  // namespace app

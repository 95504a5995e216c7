/*
 * Reads the finger's script and replays it one frame at a time. loadPointerScript fetches the file
 * and hands its text to parsePointerScript, which checks a line in full before storing its event;
 * ScriptedPointer then walks the stored events with an index that only moves forward. The replay
 * checks nothing itself: it relies on the parser for frames that never go back and for a finger
 * that is down before it moves or is lifted.
 */
#include "app/PointerScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/content/FileSystem.h"

namespace app {

namespace {

// Pointer scripts are hand-written and short; this bounds what a stray file can make us hold.
constexpr size_t kMaxScriptBytes = 16u << 20;

// Trailing text, as in "60x", and numbers above 2^64-1 are refused.
bool parseFrame(const std::string& word, uint64_t& frame) {
    if (word.empty() || word[0] < '0' || word[0] > '9') return false;  // no sign, no blank
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), frame);
    return ec == std::errc() && end == word.data() + word.size();
}

// Reads Y as well. A minus sign passes here, so "-5" is reported by the caller as off the screen
// and not as a bad number; "nan" and "inf" are refused.
bool parseX(const std::string& word, float& x) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), x);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(x);
}

// Splitting on white space never yields an empty word, so the parser may read the first character
// of each word it has.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

const char* kindName(PointerEvent::Kind kind) {
    switch (kind) {
        case PointerEvent::Kind::down: return "down";
        case PointerEvent::Kind::move: return "move";
        case PointerEvent::Kind::up: return "up";
    }
    return "";
}

}  // namespace

// `out` is cleared first, and on a mistake it keeps the events before the bad line. A script with
// no events is valid, and so is one that ends with the finger down.
bool parsePointerScript(const std::string& text, int screenWidth, int screenHeight, PointerScript& out,
                        std::string& error) {
    out = PointerScript{};
    out.screenWidth = screenWidth;
    out.screenHeight = screenHeight;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool down = false;
    // Returns false so that callers can report and leave in one statement. `number` is captured by
    // reference and so names the line being read.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();  // written on Windows
        std::vector<std::string> w = words(line);
        // Skipped lines have been counted already, so line numbers match the file.
        if (w.empty() || w[0][0] == '#') continue;

        PointerEvent e;
        e.line = number;
        if (!parseFrame(w[0], e.frame))
            return fail("'" + w[0] + "' is not a frame number (a whole number from 0); expected FRAME down X, "
                        "FRAME move X or FRAME up");
        if (w.size() < 2) return fail("frame " + w[0] + " has no event: expected down X, move X or up");
        if (w[1] == "down")
            e.kind = PointerEvent::Kind::down;
        else if (w[1] == "move")
            e.kind = PointerEvent::Kind::move;
        else if (w[1] == "up")
            e.kind = PointerEvent::Kind::up;
        else
            return fail("'" + w[1] + "' is not an event: expected down X, move X or up");

        // down and move: X, and Y when the finger is to reach the HUD.
        const size_t least = e.kind == PointerEvent::Kind::up ? 2 : 3;
        // Counts of words including the frame: "150 up" has 2, "60 down 270" has 3, and 4 with a
        // Y.
        const size_t most = e.kind == PointerEvent::Kind::up ? 2 : 4;
        // An `up` cannot fail here, as two words are already known to be there, so the message
        // need only speak of X.
        if (w.size() < least) return fail(std::string(kindName(e.kind)) + " needs X, pixels from the screen's left edge");
        // A comment is a line of its own: one after the event is a mistake, not a missing Y.
        for (size_t i = 2; i < w.size() && i <= most; ++i)
            if (w[i][0] == '#') return fail("'" + w[i] + "' after the event: one event per line");
        // w[most] is the first word too many: for "150 up 270" it is 270.
        if (w.size() > most) return fail("'" + w[most] + "' after the event: one event per line");
        if (least == 3) {
            if (!parseX(w[2], e.x)) return fail("'" + w[2] + "' is not a number of pixels");
            if (e.x < 0 || e.x > static_cast<float>(screenWidth))
                return fail("x " + w[2] + " is off the screen (0 to " + std::to_string(screenWidth) + " pixels)");
        }
        if (w.size() == 4) {
            float y = 0;
            if (!parseX(w[3], y)) return fail("'" + w[3] + "' is not a number of pixels");
            if (y < 0 || y > static_cast<float>(screenHeight))
                return fail("y " + w[3] + " is off the screen (0 to " + std::to_string(screenHeight) + " pixels)");
            e.y = y;
        }
        // Equal frames pass, which lets a tap put its down and up in one frame.
        if (!out.events.empty() && e.frame < out.events.back().frame)
            return fail("frame " + std::to_string(e.frame) + " comes after frame " +
                        std::to_string(out.events.back().frame) + " of line " + std::to_string(out.events.back().line) +
                        ": events are in frame order");
        if (e.kind == PointerEvent::Kind::down && down) return fail("down while the finger is already down");
        if (e.kind != PointerEvent::Kind::down && !down)
            return fail(std::string(kindName(e.kind)) + " while the finger is up: it goes down first");
        // A move leaves the finger down, as it was.
        down = e.kind != PointerEvent::Kind::up;
        out.events.push_back(e);
    }
    return true;
}

bool loadPointerScript(const std::string& path, int screenWidth, int screenHeight, PointerScript& out,
                       std::string& error) {
    std::string text, why;
    if (!engine::readWholeFile(path, text, why, kMaxScriptBytes)) {
        error = path + " " + why;
        return false;
    }
    // The parser's message goes into `why` so that the path can be put in front of it.
    if (!parsePointerScript(text, screenWidth, screenHeight, out, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

// First applies the events due by this frame, then returns a copy of the state. For a down and an
// up both at frame 900 the sample has held false but pressed true, so the tap is not lost.
engine::PointerSample ScriptedPointer::sample() {
    for (; next_ < script_.events.size() && script_.events[next_].frame <= frame_; ++next_) {
        const PointerEvent& e = script_.events[next_];
        switch (e.kind) {
            case PointerEvent::Kind::down:
                state_.held = true;
                state_.x = e.x;
                // Copied even when empty, so a down without Y drops the Y of an earlier touch.
                state_.y = e.y;
                pressedPending_ = true;
                break;
            case PointerEvent::Kind::move:
                state_.x = e.x;
                if (e.y) state_.y = e.y;
                break;
            case PointerEvent::Kind::up: state_.held = false; break;
        }
    }
    ++frame_;
    engine::PointerSample s = state_;
    // The press is set on the copy only and then cleared, so one sample reports it however long
    // the finger stays down.
    s.pressed = pressedPending_;
    pressedPending_ = false;
    return s;
}

}  // namespace app

// Pointer scripts: what a line says, the mistakes that stop the launch with their line number, and
// the frames whose input sees each event.
#include <gtest/gtest.h>

#include "app/PointerScript.h"
#include "engine/core/Engine.h"

namespace {

using app::PointerEvent;
using app::PointerScript;
using Kind = PointerEvent::Kind;

// Checks the parser that turns script text into events and the input source that plays those
// events to the engine. The first tests pass text or a path with a 540 by 960 screen and compare
// either the parsed events or the exact error text. The last two hand a parsed script to an engine
// as its input source, run it frame by frame and compare what the input reports after each frame
// with one table row per frame.
TEST(PointerScript, ReadsOneEventALineSkippingBlanksAndComments) {
    const std::string text =
        "# start the van, then change lanes\n"
        "\n"
        "60 down 270\n"
        "   # an indented comment\n"
        "  90\tmove   400.5  \r\n"
        "90 up\n"
        "120 down 0\n"
        "120 up\n"
        "500 down 540\n";
    PointerScript script;
    std::string error;
    ASSERT_TRUE(app::parsePointerScript(text, 540, 960, script, error)) << error;
    // Each row is frame, kind, x and script line. An up has no x in the text, so its x is expected
    // to be 0. Two events may share a frame, as at 90 and 120, and x 540 is still on the screen.
    const std::vector<PointerEvent> expected = {
        {60, Kind::down, 270, 3}, {90, Kind::move, 400.5f, 5}, {90, Kind::up, 0, 6},
        {120, Kind::down, 0, 7},  {120, Kind::up, 0, 8},        {500, Kind::down, 540, 9},
    };
    ASSERT_EQ(script.events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script.events[i].frame, expected[i].frame);
        EXPECT_EQ(script.events[i].kind, expected[i].kind);
        EXPECT_EQ(script.events[i].x, expected[i].x);
        EXPECT_EQ(script.events[i].line, expected[i].line);
    }
    // The script still holds six events here, so this also shows that parsing replaces the old
    // events instead of adding to them, and that an empty text is a valid script.
    EXPECT_TRUE(app::parsePointerScript("", 540, 960, script, error));
    EXPECT_TRUE(script.events.empty());
}

TEST(PointerScript, AMalformedLineIsRefusedWithItsNumber) {
    struct Case {
        std::string text, error;
    };
    // One wording serves every bad first word: a missing frame, a negative, a fraction and a
    // number too large to hold.
    const std::string notAFrame =
        " is not a frame number (a whole number from 0); expected FRAME down X, FRAME move X or FRAME up";
    const std::vector<Case> cases = {
        {"0 down 10\n\n5 press 20\n", "line 3: 'press' is not an event: expected down X, move X or up"},
        {"down 10\n", "line 1: 'down'" + notAFrame},
        {"-1 down 10\n", "line 1: '-1'" + notAFrame},
        {"1.5 down 10\n", "line 1: '1.5'" + notAFrame},
        {"99999999999999999999 down 10\n", "line 1: '99999999999999999999'" + notAFrame},
        {"7\n", "line 1: frame 7 has no event: expected down X, move X or up"},
        {"7 down\n", "line 1: down needs X, pixels from the screen's left edge"},
        {"7 down 10\n8 move\n", "line 2: move needs X, pixels from the screen's left edge"},
        {"7 down 10\n8 up 10\n", "line 2: '10' after the event: one event per line"},
        {"7 down 10 # press\n", "line 1: '#' after the event: one event per line"},
        {"7 down left\n", "line 1: 'left' is not a number of pixels"},
        {"7 down nan\n", "line 1: 'nan' is not a number of pixels"},
        {"7 down inf\n", "line 1: 'inf' is not a number of pixels"},
        {"7 down 541\n", "line 1: x 541 is off the screen (0 to 540 pixels)"},
        {"7 down -1\n", "line 1: x -1 is off the screen (0 to 540 pixels)"},
        {"7 down 10 961\n", "line 1: y 961 is off the screen (0 to 960 pixels)"},
        {"7 down 10 -0.5\n", "line 1: y -0.5 is off the screen (0 to 960 pixels)"},
        {"7 down 10 top\n", "line 1: 'top' is not a number of pixels"},
        {"7 down 10 20 30\n", "line 1: '30' after the event: one event per line"},
        {"7 down 10 20\n8 move 10 20 #\n", "line 2: '#' after the event: one event per line"},
        {"7 down 10\n9 move 20\n8 up\n", "line 3: frame 8 comes after frame 9 of line 2: events are in frame order"},
        {"7 down 10\n8 down 20\n", "line 2: down while the finger is already down"},
        {"7 move 10\n", "line 1: move while the finger is up: it goes down first"},
        {"7 down 10\n8 up\n9 up\n", "line 3: up while the finger is up: it goes down first"},
        {"7 DOWN 10\n", "line 1: 'DOWN' is not an event: expected down X, move X or up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PointerScript script;
        std::string error;
        EXPECT_FALSE(app::parsePointerScript(c.text, 540, 960, script, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(PointerScript, AFileThatCannotBeReadIsNamed) {
    PointerScript script;
    std::string error;
    EXPECT_FALSE(app::loadPointerScript("/no/such/script.txt", 540, 960, script, error));
    EXPECT_EQ(error, "/no/such/script.txt cannot be opened");
    // This path opens without error but its data never ends, so it must be refused by its kind
    // before anything tries to read it to the end.
    EXPECT_FALSE(app::loadPointerScript("/dev/zero", 540, 960, script, error));
    EXPECT_EQ(error, "/dev/zero is not a regular file");
}

// FRAME is the frame whose input sees the event: the engine samples the input once at the start of
// each frame, from frame 0.
TEST(PointerScript, EachEventReachesTheInputOfItsFrame) {
    PointerScript script;
    std::string error;
    ASSERT_TRUE(app::parsePointerScript("0 down 100\n2 move 200\n3 up\n5 down 50\n5 up\n8 down 300\n", 540, 960, script,
                                        error))
        << error;
    engine::Engine e;
    // The input takes ownership of the source; the returned reference lets the test read the
    // source's own frame count at the end.
    auto& pointer = e.input().setSource(std::make_unique<app::ScriptedPointer>(script));
    struct Seen {
        bool held, pressed;
        float x;
    };
    // Row i is what frame i sees. Being held and being pressed are separate: the tap on frame 5
    // ends with the finger up, yet still reports a press. After an up, x stays at its last value,
    // 200 on frames 3 and 4.
    const std::vector<Seen> expected = {
        {true, true, 100},   // 0: down
        {true, false, 100},  // 1
        {true, false, 200},  // 2: move
        {false, false, 200}, // 3: up
        {false, false, 200}, // 4
        {false, true, 50},   // 5: a tap (down and up in one frame) is still a press
        {false, false, 50},  // 6
        {false, false, 50},  // 7
        {true, true, 300},   // 8: down again
        {true, false, 300},  // 9: the finger stays as the script left it
        {true, false, 300},
    };
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        SCOPED_TRACE(frame);
        e.runFrame(1.0f / 60.0f);
        EXPECT_EQ(e.time().frameCount(), frame + 1);
        EXPECT_EQ(e.input().held(), expected[frame].held);
        EXPECT_EQ(e.input().pressedThisFrame(), expected[frame].pressed);
        EXPECT_EQ(e.input().pointerX(), expected[frame].x);
    }
    EXPECT_EQ(pointer.frame(), expected.size());
    EXPECT_EQ(e.input().screenWidth(), 540);
}

// A height given with down reaches the input with every frame of that touch; a move without one keeps
// it, a down without one has none (a steering finger, never on the HUD).
TEST(PointerScript, AHeightLastsUntilTheNextDown) {
    PointerScript script;
    std::string error;
    ASSERT_TRUE(app::parsePointerScript("0 down 100 700\n1 move 120\n2 move 130 650\n3 up\n4 down 10\n", 540, 960,
                                        script, error))
        << error;
    engine::Engine e;
    e.input().setSource(std::make_unique<app::ScriptedPointer>(script));
    // The move on frame 1 gives no height, so 700 stays; frame 2 changes it to 650, which the up
    // on frame 3 keeps. The down on frame 4 clears it to no value, which is not the same as height
    // 0.
    const std::vector<std::optional<float>> expected = {700.0f, 700.0f, 650.0f, 650.0f, std::nullopt};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        SCOPED_TRACE(frame);
        e.runFrame(1.0f / 60.0f);
        EXPECT_EQ(e.input().pointerY(), expected[frame]);
    }
}

}  // namespace

// The window's primary pointer: the mouse, or the first finger down; later fingers and the mouse
// events SDL makes from touches do not steer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/detail/SdlPointerInput.h"

namespace {

using namespace engine;

SDL_Event mouseButton(Uint32 type, int x, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    return e;
}
SDL_Event mouseMove(int x, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    return e;
}
// `x01` is a fraction of the window width, as SDL reports touches, so 0.25 in a 540 wide window
// means pixel 135.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x01) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x01;
    return e;
}
SDL_Event focusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// What arrives between two samples, and the one sample expected after it. An empty event list is a
// frame without input.
struct Step {
    std::vector<SDL_Event> events;
    PointerSample expected;
};

// The name becomes the end of the gtest test name, so it must be unique and hold only letters,
// digits and underscores.
struct Case {
    const char* name;
    std::vector<Step> steps;
};

class PointerEvents : public ::testing::TestWithParam<Case> {};

// Events go into the shared PointerState and are read back through the SdlPointerInput built on
// it, the way a frame loop would do it.
TEST_P(PointerEvents, SampleAsAFingerWouldSteer) {
    auto state = std::make_shared<PointerState>();
    state->windowWidth = 540;
    SdlPointerInput input(state);
    EXPECT_EQ(input.screenWidth(), 540);
    int i = 0;
    for (const Step& s : GetParam().steps) {
        for (const SDL_Event& e : s.events) state->handle(e);
        // Sampled just once per step, because a sample uses up the press: after a tap the first
        // gives pressed, the next does not.
        PointerSample got = input.sample();
        EXPECT_EQ(got.held, s.expected.held) << "step " << i;
        EXPECT_EQ(got.pressed, s.expected.pressed) << "step " << i;
        EXPECT_FLOAT_EQ(got.x, s.expected.x) << "step " << i;
        ++i;
    }
}

// In the finger case, finger 8 lands at 0.9 (pixel 486) while finger 7 is down, yet x stays 135
// and lifting finger 8 releases nothing. The mouse coordinates -40 and 900 come out as 0 and 540,
// the edges of the window.
INSTANTIATE_TEST_SUITE_P(
    Pointer, PointerEvents,
    ::testing::Values(
        Case{"MouseDragAndRelease",
             {{{mouseButton(SDL_MOUSEBUTTONDOWN, 100)}, {true, true, 100}},
              {{mouseMove(300)}, {true, false, 300}},
              {{mouseButton(SDL_MOUSEBUTTONUP, 320)}, {false, false, 320}}}},
        Case{"ATapBetweenTwoSamplesStillCountsAsAPress",
             {{{mouseButton(SDL_MOUSEBUTTONDOWN, 50), mouseButton(SDL_MOUSEBUTTONUP, 50)}, {false, true, 50}},
              {{}, {false, false, 50}}}},
        Case{"FirstFingerSteersInWindowPixels",
             {{{finger(SDL_FINGERDOWN, 7, 0.25f)}, {true, true, 135}},
              {{finger(SDL_FINGERDOWN, 8, 0.9f), finger(SDL_FINGERMOTION, 8, 0.95f)}, {true, false, 135}},
              {{finger(SDL_FINGERMOTION, 7, 0.5f)}, {true, false, 270}},
              {{finger(SDL_FINGERUP, 8, 0.95f)}, {true, false, 270}},
              {{finger(SDL_FINGERUP, 7, 0.5f)}, {false, false, 270}}}},
        Case{"MouseEventsMadeFromTouchesAreIgnored",
             {{{finger(SDL_FINGERDOWN, 1, 0.5f), mouseButton(SDL_MOUSEBUTTONDOWN, 10, SDL_TOUCH_MOUSEID),
                mouseMove(12, SDL_TOUCH_MOUSEID)},
               {true, true, 270}},
              {{mouseButton(SDL_MOUSEBUTTONUP, 12, SDL_TOUCH_MOUSEID)}, {true, false, 270}}}},
        Case{"PositionsStayInsideTheWindow",
             {{{mouseButton(SDL_MOUSEBUTTONDOWN, 200), mouseMove(-40)}, {true, true, 0}},
              {{mouseMove(900)}, {true, false, 540}}}},
        Case{"LosingFocusReleasesThePointer",
             {{{mouseButton(SDL_MOUSEBUTTONDOWN, 200)}, {true, true, 200}}, {{focusLost()}, {false, false, 200}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The HUD needs the height of the pointer too: window pixels from the top, for the mouse and for a
// finger (SDL gives a finger as 0..1 of the window), clamped to the window.
TEST(PointerHeight, MouseAndFingerGiveWindowPixelsFromTheTop) {
    auto state = std::make_shared<PointerState>();
    state->windowWidth = 540;
    state->windowHeight = 960;
    SdlPointerInput input(state);
    SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, 100);
    down.button.y = 700;
    state->handle(down);
    EXPECT_EQ(input.sample().y, 700.0f);
    SDL_Event move = mouseMove(120);
    move.motion.y = 1500;
    state->handle(move);
    EXPECT_EQ(input.sample().y, 960.0f);
    // The release carries a height of its own, and the sample must follow it although nothing is
    // held any more.
    SDL_Event up = mouseButton(SDL_MOUSEBUTTONUP, 120);
    up.button.y = 20;
    state->handle(up);
    EXPECT_EQ(input.sample().y, 20.0f);

    // The mouse is up and earlier samples have used its press, so `pressed` below can only come
    // from this finger. Its height is 0.25 * 960 = 240.
    SDL_Event touch = finger(SDL_FINGERDOWN, 3, 0.5f);
    touch.tfinger.y = 0.25f;
    state->handle(touch);
    PointerSample s = input.sample();
    EXPECT_TRUE(s.pressed);
    EXPECT_EQ(s.y, 240.0f);
}

}  // namespace

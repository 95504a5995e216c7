// The window's own events: quitting and focus (the game pauses while the window is in the background).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/render/Window.h"

namespace rendertest {
namespace {

using namespace engine;

// Puts hand-made events into SDL's queue and lets the window's pollEvents() take them out, as it
// would real input. A pushed event has no effect until that poll, so the tests poll before they
// read the state. Window events carry the real window's id, which needs the renderer that the base
// fixture's set-up provides.
class WindowEvents : public RenderTest {
protected:
    void push(const SDL_Event& e) {
        // SDL_PushEvent wants a non-const pointer and copies the event, so a local is enough. It
        // returns 1 when queued, 0 when filtered out and a negative number on failure.
        SDL_Event copy = e;
        ASSERT_EQ(SDL_PushEvent(&copy), 1);
    }
    SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(renderer_->window().sdlWindow());
        return e;
    }
};

TEST_F(WindowEvents, FocusComesAndGoesAndListenersSeeEveryEvent) {
    Window& w = renderer_->window();
    int seen = 0;
    w.addEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT) ++seen;
    });
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(w.pollEvents());
    EXPECT_FALSE(w.hasFocus());
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(w.pollEvents());
    EXPECT_TRUE(w.hasFocus());
    // At least two, not exactly two, since the real window may have queued events of its own.
    EXPECT_GE(seen, 2);
}

TEST_F(WindowEvents, EscapeQuits) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    push(key);
    EXPECT_FALSE(renderer_->window().pollEvents());
    EXPECT_TRUE(renderer_->window().quitRequested());
}

TEST_F(WindowEvents, F1SwitchesTheDebugView) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F1;
    EXPECT_FALSE(renderer_->debugView());
    push(key);
    renderer_->window().pollEvents();
    EXPECT_TRUE(renderer_->debugView());
    // The same zero-initialised event counts as a second press: its repeat field is 0, and no
    // key-up is sent between.
    push(key);
    renderer_->window().pollEvents();
    EXPECT_FALSE(renderer_->debugView());
}

TEST_F(WindowEvents, ThePortraitWindowAndItsPointerWidth) {
    Window& w = renderer_->window();
    EXPECT_EQ(w.size(), Vec2(540, 960));
    // Drawable pixels can outnumber window units on a dense display, whereas the pointer's width
    // must stay in window units.
    EXPECT_GE(w.drawableSize().x, 540);
    auto pointer = w.createPointerInput();
    EXPECT_EQ(pointer->screenWidth(), 540);
}

}  // namespace
}  // namespace rendertest

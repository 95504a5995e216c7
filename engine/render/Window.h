#pragma once
// The game's window and its OpenGL context (SDL2). Engine side only: game code never sees SDL.
//
// Sizes: window pixels are the units of pointer positions and of the HUD layout; drawable pixels
// are the framebuffer's (more of them on a high-DPI screen).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/render/RenderOptions.h"

// SDL's types are only named here; the engine's .cpp files that use them include SDL.
struct SDL_Window;
union SDL_Event;

namespace engine {

struct PointerState;

class Window {
public:
    /// Opens the window with an OpenGL 3.3 core context (an OpenGL ES 3.0 one where desktop GL is
    /// missing). nullptr with `error` set when that cannot be done.
    static std::unique_ptr<Window> open(const RenderOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles the pending events. False once the player has closed the window or pressed Esc.
    bool pollEvents();
    bool quitRequested() const { return quit_; }
    bool hasFocus() const { return focused_; }

    Vec2 size() const;           // window pixels
    Vec2 drawableSize() const;   // framebuffer pixels
    void swap();

    // Engine side: the SDL window and its GL context (an SDL_GLContext) for the renderer and the HUD.
    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }
    /// True for an OpenGL ES context (shaders get the `#version 300 es` header).
    bool isGles() const { return gles_; }
    /// The SDL video driver in use ("x11", "wayland", "offscreen", ...).
    std::string videoDriver() const;

    /// Called with every event the window handles, before the window's own handling (the HUD feeds
    /// Dear ImGui from here).
    void addEventListener(std::function<void(const SDL_Event&)> listener);

    /// A pointer input source for the engine (Input::setSource). It reads this window's events and
    /// stays safe to call after the window is gone (it then reads a released pointer).
    std::unique_ptr<InputSource> createPointerInput();

private:
    Window() = default;
    void handle(const SDL_Event& e);

    bool videoStarted_ = false;   // SDL's video subsystem was started for this window
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;     // SDL_GLContext
    bool gles_ = false;
    bool quit_ = false;
    bool focused_ = true;
    std::shared_ptr<PointerState> pointer_;
    std::vector<std::function<void(const SDL_Event&)>> listeners_;
};

}  // namespace engine

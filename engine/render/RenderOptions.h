#pragma once
// How the window and its OpenGL context are made.
#include <string>

namespace engine {

struct RenderOptions {
    int width = 540;                 // window size in window pixels (portrait)
    int height = 960;
    std::string title = "Tower Taxi";
    /// Accept SDL's offscreen video driver (a real GL context through EGL with no display) when no
    /// display can be opened: tests and screenshots. Windowed play leaves it off and fails instead.
    bool offscreenOk = false;
    /// Keep the window off screen (tests under a real display).
    bool hidden = false;
    bool vsync = true;
    /// Multisample anti-aliasing of the 3D scene; 0 or 1 switches it off.
    int msaaSamples = 4;
    /// Ask for an OpenGL ES 3.0 context only, as phones give (tests check that the shaders stay in
    /// the ES subset). Otherwise desktop OpenGL 3.3 core comes first and ES is the fallback.
    bool glesOnly = false;
};

}  // namespace engine

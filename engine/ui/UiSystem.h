#pragma once
// The HUD on screen: draws the UiCanvas's widgets and world labels with Dear ImGui (its SDL2 and
// OpenGL3 back ends) over the 3D scene, in DejaVu Sans Bold scaled to the window (the font ships in
// the content folder, content/fonts/, read once that folder is open), and feeds the
// window's pointer to the canvas's buttons. Also shows the pointer image the game asked for, and the
// frame's timings while the renderer's debug view is on.
//
// Pointer presses reach the buttons through the engine's pointer, whatever plays it (the window's
// mouse or finger, a script, the autopilot): the canvas claims a touch that goes down on a button, and
// that touch is not the game's (UiCanvas.h). A tap on the restart button is not also a steer.
//
// Only windowed runs and render tests install it; headless, the canvas alone keeps the HUD's data.
#include <memory>

#include "engine/core/Subsystem.h"

namespace engine {

class Engine;
class RenderSystem;
class UiCanvas;

class UiSystem : public Subsystem {
    struct Key {};

public:
    /// Creates the Dear ImGui context on the renderer's window and adds the HUD to `engine` (once: a
    /// second call returns the same one). nullptr, with a log line, when Dear ImGui cannot start.
    static UiSystem* install(Engine& engine, RenderSystem& render);
    static UiSystem* of(const Engine& engine);

    UiSystem(Key, Engine& engine, RenderSystem& render);
    ~UiSystem() override;

    void update(float dt) override;

    UiCanvas& canvas() const;
    /// The size of the HUD's letters last drawn, in window pixels per reference pixel.
    float scale() const;
    /// Whether the HUD drew with Dear ImGui's own font: no content folder was open, or its font
    /// (content/fonts/DejaVuSans-Bold.ttf) could not be read.
    bool usingFallbackFont() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine

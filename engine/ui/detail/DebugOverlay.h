#pragma once
// The frame's timings, drawn with Dear ImGui while the renderer's debug view is on: frames per second,
// real frame time and its graph, the renderer's CPU time and draw calls, the time scale and the number
// of scene objects. Engine side only.
#include "engine/core/detail/EngineOnly.h"

#include <array>

namespace engine {

class Engine;
class RenderSystem;

class DebugOverlay {
public:
    /// Takes one frame's real (unscaled) duration in seconds.
    void record(float realSeconds, double renderCpuMs);
    /// Draws the window (inside an ImGui frame).
    void draw(Engine& engine, const RenderSystem& render) const;

private:
    static constexpr int kHistory = 120;
    std::array<float, kHistory> frameMs_{};
    std::array<float, kHistory> renderMs_{};
    int cursor_ = 0;
    int filled_ = 0;
};

}  // namespace engine

/*
 * Keeps the timings of the last 120 frames in two ring buffers and shows them in an ImGui window.
 * record writes at cursor_ and moves it on; draw only reads the buffers, so frames can be recorded
 * while the window is hidden.
 */
#include "engine/ui/detail/DebugOverlay.h"

#include <imgui.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void DebugOverlay::record(float realSeconds, double renderCpuMs) {
    frameMs_[cursor_] = realSeconds * 1000.0f;
    renderMs_[cursor_] = static_cast<float>(renderCpuMs);
    // Until the ring is full the oldest sample is in slot 0; after that it is at cursor_, where
    // the graph starts. After 121 frames the newest is in slot 0 and the oldest in slot 1.
    cursor_ = (cursor_ + 1) % kHistory;
    filled_ = std::min(filled_ + 1, kHistory);
}

void DebugOverlay::draw(Engine& engine, const RenderSystem& render) const {
    float avgFrame = 0, worstFrame = 0, avgRender = 0;
    // Slots past filled_ still hold zeros, which would pull the averages down.
    for (int i = 0; i < filled_; ++i) {
        avgFrame += frameMs_[i];
        worstFrame = std::max(worstFrame, frameMs_[i]);
        avgRender += renderMs_[i];
    }
    if (filled_ > 0) {
        avgFrame /= static_cast<float>(filled_);
        avgRender /= static_cast<float>(filled_);
    }
    const FrameStats& stats = render.lastFrameStats();

    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.72f);
    ImGui::Begin("Frame", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs);
    // The rate comes from the mean frame time: frames of 10 and 30 ms average 20 ms, so 50 fps.
    // Before the first record it shows 0.
    ImGui::Text("%.0f fps   frame %.2f ms (worst %.1f)", avgFrame > 0 ? 1000.0f / avgFrame : 0.0f, avgFrame, worstFrame);
    ImGui::Text("render CPU %.2f ms   draw calls %d", avgRender, stats.drawCalls);
    ImGui::Text("instances %d  particles %d  shadows %d", stats.meshInstances, stats.particles, stats.blobShadows);
    ImGui::Text("time scale %.2f   physics step %.4f s", engine.time().timeScale(), engine.time().fixedDeltaTime());
    ImGui::Text("objects %zu   frame %llu", engine.objectCount(), static_cast<unsigned long long>(engine.time().frameCount()));
    // Oldest first: the graph scrolls to the left.
    ImGui::PlotLines("##frame", frameMs_.data(), filled_ < kHistory ? filled_ : kHistory, filled_ < kHistory ? 0 : cursor_,
                     "frame ms", 0.0f, 50.0f, ImVec2(260, 48));
    ImGui::End();
}

}  // namespace engine

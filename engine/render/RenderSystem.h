#pragma once
// The renderer: draws the live models, shadows, trails, particles and sky from the main camera each
// frame, then the overlays (the HUD), then shows the frame in the window.
//
// Only windowed runs, tests and benchmarks install it. Headless runs never do: nothing is drawn and
// no GL or SDL call is made, while every render component still works as data (a particle effect's
// playing flag, a trail's emitting flag, a model's material).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/render/RenderOptions.h"

namespace engine {

class Engine;
class Window;

/// Receives one debug line, from a point to a point, in world space.
using DebugLineSink = std::function<void(const Vec3& from, const Vec3& to)>;
/// Gives the debug view its lines each frame (the physics world's collider outlines).
using DebugLineSource = std::function<void(const DebugLineSink& line)>;

struct FrameStats {
    int drawCalls = 0;          // our own draws of the frame (the overlays' are not counted)
    double cpuMs = 0;           // CPU time building the frame: particle and trail updates, gathering,
                                // uploads, issuing draws and the overlays; not waiting for the driver
    double overlayMs = 0;       // the part of cpuMs spent in the overlays (the HUD)
    double gatherMs = 0;        // the part of cpuMs in our own code alone: particle and trail updates,
                                // gathering, culling and sorting instances (no GL call)
    int meshInstances = 0;
    int particles = 0;
    int blobShadows = 0;
    int trailTriangles = 0;
};

class RenderSystem : public Subsystem {
    struct Key {};

public:
    /// Opens the window and its GL context and adds the renderer to `engine` (once: a second call
    /// returns the same renderer). Returns nullptr, with one log line, when no GL can be had.
    static RenderSystem* install(Engine& engine, const RenderOptions& options = {});
    /// The renderer installed in `engine`, or nullptr (headless).
    static RenderSystem* of(const Engine& engine);

    RenderSystem(Key, Engine& engine, std::unique_ptr<Window> window, const RenderOptions& options);
    ~RenderSystem() override;

    Window& window() const;

    /// Particles and trails advance by `dt` scaled seconds.
    void update(float dt) override;
    void render() override;

    /// Called after the 3D scene of each frame, before the frame is shown, with the frame's
    /// framebuffer bound (the HUD draws Dear ImGui here).
    void addOverlay(std::function<void()> overlay);
    /// Called once when the renderer goes, while its GL context still exists (the HUD frees its
    /// GL objects here).
    void addShutdownListener(std::function<void()> listener);

    /// The debug view: collider outlines and the frame timings. F1 switches it in windowed play.
    bool debugView() const;
    void setDebugView(bool on);
    void addDebugLineSource(DebugLineSource source);

    /// Writes the last frame shown as a PNG file. False when there is no frame yet, the path is not a
    /// .png file in an existing folder, or the write fails: with `error` set when given, else a log line.
    bool saveScreenshot(const std::filesystem::path& path, std::string* error = nullptr) const;
    /// The last frame as RGBA rows, top row first, in drawable pixels (tests look at it).
    bool readLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) const;

    int drawCallsLastFrame() const;
    double cpuMsLastFrame() const;
    const FrameStats& lastFrameStats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

/*
 * Runs the engine's rendering: it opens the window, advances effects and trails, and draws each
 * frame into a target that is then shown in the window. install() sets everything up once, after
 * which update() moves the particles and trails and render() gathers what the RenderRegistry
 * lists, draws the scene, the overlays and the debug view, and swaps. All state sits in Impl. A
 * system whose Impl is gone counts as absent: of() hides it, and update() and render() do nothing.
 */
#include "engine/render/RenderSystem.h"

#include <epoxy/gl.h>
#include <SDL2/SDL.h>

#include <array>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Window.h"
#include "engine/render/detail/ColorRenderer.h"
#include "engine/render/detail/FrameTarget.h"
#include "engine/render/detail/FrameView.h"
#include "engine/render/detail/ModelRenderer.h"
#include "engine/render/detail/ParticleRenderer.h"
#include "engine/render/detail/RenderRegistry.h"
#include "engine/render/detail/ShadowRenderer.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;
// The steady clock never runs backwards, so a change of the system time cannot spoil a
// measurement.
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

constexpr int kTimingHistory = 120;   // frames shown by the debug view's timing graph

}  // namespace

// The window is declared before the renderers because members are destroyed in reverse order. When
// install() drops an Impl that failed to start, the renderers go while the window still exists.
struct RenderSystem::Impl {
    Engine& engine;
    std::unique_ptr<Window> window;
    RenderOptions options;

    ModelRenderer models;
    ShadowRenderer shadows;
    SkyRenderer sky;
    ParticleRenderer particles;
    ColorRenderer colors;
    FrameTarget target;

    std::vector<std::function<void()>> overlays;
    std::vector<std::function<void()>> shutdownListeners;
    std::vector<DebugLineSource> debugSources;
    bool debugView = false;

    // Reused each frame.
    MeshBatches batches;
    std::vector<BlobShadow> blobShadows;
    std::vector<ParticleInstance> particleInstances;
    std::vector<ColorVertex> trailTriangles;
    std::vector<ColorVertex> debugLines;

    FrameStats stats;
    double updateMs = 0;
    std::array<float, kTimingHistory> frameMs{};    // wall time between frames
    std::array<float, kTimingHistory> cpuMs{};
    // The slot of the current frame: render() writes the frame time there at its start and the CPU
    // time near its end, then moves on.
    int timingCursor = 0;
    Clock::time_point lastFrameStart{};
    // Set by a failed frame target or by the first GL error, and not cleared again, so a fault
    // that repeats every frame is logged once.
    bool reportedGlError = false;

    Impl(Engine& e, std::unique_ptr<Window> w, const RenderOptions& o) : engine(e), window(std::move(w)), options(o) {}

    // Stops at the first renderer that fails, leaving the later ones uninitialised.
    bool init(std::string& error) {
        bool gles = window->isGles();
        return models.init(gles, error) && shadows.init(gles, error) && sky.init(gles, error) &&
               particles.init(gles, error) && colors.init(gles, error);
    }

    void drawScene(const FrameView& view, RenderRegistry& registry);
    void drawDebug(const FrameView& view, bool haveCamera);
    void checkGlErrors();
};

// --- Installing ------------------------------------------------------------------------------------

RenderSystem* RenderSystem::install(Engine& engine, const RenderOptions& options) {
    // A second call returns the running system and ignores the new options.
    if (RenderSystem* existing = of(engine)) return existing;
    std::string error;
    // The window comes before the subsystem, so a failure to open it adds nothing to the engine.
    std::unique_ptr<Window> window = Window::open(options, error);
    if (!window) {
        logWarn("no rendering: {}", error);
        return nullptr;
    }
    auto& rs = engine.addSubsystem<RenderSystem>(Key{}, engine, std::move(window), options);
    if (!rs.impl_->init(error)) {
        logWarn("no rendering: {}", error);
        // The subsystem stays but draws nothing; make it unreachable for callers that check.
        rs.impl_.reset();
        return nullptr;
    }
    RenderRegistry::of(engine).screenSize = rs.window().size();   // for worldToScreen before the first frame
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, hence the question marks.
    logInfo("rendering with {} on {} ({} video)", version ? version : "?", renderer ? renderer : "?",
            rs.window().videoDriver());
    return &rs;
}

// Null both when nothing was installed and when starting failed, so callers need only one check.
RenderSystem* RenderSystem::of(const Engine& engine) {
    RenderSystem* rs = engine.subsystem<RenderSystem>();
    return rs && rs->impl_ ? rs : nullptr;
}

RenderSystem::RenderSystem(Key, Engine& engine, std::unique_ptr<Window> window, const RenderOptions& options)
    : impl_(std::make_unique<Impl>(engine, std::move(window), options)) {
    // Key repeats are skipped, so holding F1 toggles the debug view once. The test of impl_
    // matters because the destructor lets the window outlive it.
    impl_->window->addEventListener([this](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && e.key.repeat == 0 && impl_)
            impl_->debugView = !impl_->debugView;
    });
}

RenderSystem::~RenderSystem() {
    if (!impl_) return;
    // GL calls act on the current context, so it has to be ours before the listeners and renderers
    // free their objects. The listeners run first, while the whole system is still in place.
    SDL_GL_MakeCurrent(impl_->window->sdlWindow(), impl_->window->glContext());
    for (auto& listener : impl_->shutdownListeners) listener();
    if (RenderRegistry* r = RenderRegistry::find(impl_->engine)) r->screenSize = Vec2(540, 960);
    // GL objects go with the renderers, while the context still exists; the window goes last.
    std::unique_ptr<Window> window = std::move(impl_->window);
    impl_.reset();
}

// This and most of the accessors below use impl_ unchecked. Call them on a system obtained from
// install() or of(), which do not hand out one without an Impl.
Window& RenderSystem::window() const { return *impl_->window; }

void RenderSystem::addOverlay(std::function<void()> overlay) { impl_->overlays.push_back(std::move(overlay)); }
void RenderSystem::addShutdownListener(std::function<void()> listener) {
    impl_->shutdownListeners.push_back(std::move(listener));
}
bool RenderSystem::debugView() const { return impl_ && impl_->debugView; }
void RenderSystem::setDebugView(bool on) { impl_->debugView = on; }
void RenderSystem::addDebugLineSource(DebugLineSource source) { impl_->debugSources.push_back(std::move(source)); }
int RenderSystem::drawCallsLastFrame() const { return impl_->stats.drawCalls; }
double RenderSystem::cpuMsLastFrame() const { return impl_->stats.cpuMs; }
const FrameStats& RenderSystem::lastFrameStats() const { return impl_->stats; }

// --- The frame -------------------------------------------------------------------------------------

void RenderSystem::update(float dt) {
    if (!impl_) return;
    Clock::time_point start = Clock::now();
    if (RenderRegistry* r = RenderRegistry::find(impl_->engine)) {
        for (ParticleEffect* e : r->effects) e->simulate(dt);
        // Particles step by dt, while trails are given the engine's absolute time, the same clock
        // drawScene() builds them with.
        double now = impl_->engine.time().time();
        for (TrailRenderer* t : r->trails) t->advance(now);
    }
    // Kept for render(), which adds it to the frame's CPU and gather times. With several updates
    // before a frame, only the last one counts.
    impl_->updateMs = msSince(start);
}

void RenderSystem::render() {
    if (!impl_) return;
    Impl& m = *impl_;
    Clock::time_point start = Clock::now();
    // The first frame has no predecessor to measure from.
    if (m.lastFrameStart != Clock::time_point{}) {
        m.frameMs[m.timingCursor] =
            static_cast<float>(std::chrono::duration<double, std::milli>(start - m.lastFrameStart).count());
    }
    m.lastFrameStart = start;

    SDL_GL_MakeCurrent(m.window->sdlWindow(), m.window->glContext());
    RenderRegistry& registry = RenderRegistry::of(m.engine);
    // The registry gets the size in window units, the target the drawable size in pixels. The two
    // can differ on high-density displays.
    registry.screenSize = m.window->size();
    Vec2 drawable = m.window->drawableSize();
    std::string error;
    // On failure the frame ends here without a swap, and the last frame's statistics stay as they
    // were.
    if (!m.target.ensure(static_cast<int>(drawable.x), static_cast<int>(drawable.y), m.options.msaaSamples, error)) {
        if (!m.reportedGlError) logError("rendering stopped: {}", error);
        m.reportedGlError = true;
        return;
    }
    m.stats = FrameStats{};
    m.target.bindForDrawing();

    Camera* camera = Camera::main(m.engine);
    FrameView view;
    // Without a camera the default view supplies the clear colour, and the overlays still draw.
    // The height is kept at 1 or more so that an empty drawable cannot divide by zero; 540 by 960
    // gives 0.5625.
    if (camera)
        view = makeFrameView(*camera, drawable.x / std::max(drawable.y, 1.0f), SceneLighting::active(m.engine));
    glClearColor(view.clearColor.x, view.clearColor.y, view.clearColor.z, 1);
    // glClear obeys the depth mask, so if it were left off the old depth values would survive into
    // this frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) m.drawScene(view, registry);

    // The overlays draw with their own state over the finished scene.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    Clock::time_point overlays = Clock::now();
    for (auto& overlay : m.overlays) {
        // Bound again for each overlay, since the one before may have switched to a framebuffer of
        // its own.
        m.target.bindForDrawing();
        overlay();
    }
    m.stats.overlayMs = msSince(overlays);
    m.target.bindForDrawing();
    if (m.debugView) m.drawDebug(view, camera != nullptr);

    // Taken before resolving, presenting and swapping, so a wait for vsync in the swap does not
    // count as CPU time.
    m.stats.cpuMs = m.updateMs + msSince(start);
    m.stats.gatherMs += m.updateMs;
    m.cpuMs[m.timingCursor] = static_cast<float>(m.stats.cpuMs);
    m.timingCursor = (m.timingCursor + 1) % kTimingHistory;

    // A multisampled image has to be resolved before it can be shown, so the order of these steps
    // matters.
    m.target.resolve();
    m.target.markFrame();
    m.target.present();
    m.checkGlErrors();
    m.window->swap();
}

void RenderSystem::Impl::drawScene(const FrameView& view, RenderRegistry& registry) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our meshes wind clockwise on screen when seen from outside (a left-handed world).
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // The gather clock restarts before each collecting step and leaves out uploads and draws, so
    // gatherMs covers only the work of building the lists.
    Clock::time_point gather = Clock::now();
    collectMeshInstances(registry.models, view, batches);
    stats.gatherMs += msSince(gather);
    // One upload serves both the opaque pass here and the transparent pass further down.
    models.upload(batches);
    stats.meshInstances = static_cast<int>(batches.count());
    stats.drawCalls += models.drawOpaque(view);

    gather = Clock::now();
    collectBlobShadows(registry.models, view, blobShadows);
    stats.gatherMs += msSince(gather);
    stats.blobShadows = static_cast<int>(blobShadows.size());
    stats.drawCalls += shadows.draw(view, blobShadows);

    gather = Clock::now();
    buildTrailTriangles(registry.trails, engine.time().time(), trailTriangles);
    stats.gatherMs += msSince(gather);
    stats.trailTriangles = static_cast<int>(trailTriangles.size() / 3);
    stats.drawCalls += colors.drawTrails(view, trailTriangles);

    // Drawn before the transparent models and particles, which need the finished background to
    // blend with.
    stats.drawCalls += sky.draw(view);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against the depth of solid ones but write none, so
    // they do not cut each other out.
    glDepthMask(GL_FALSE);
    stats.drawCalls += models.drawTransparent(view);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    gather = Clock::now();
    collectParticles(registry.effects, view, particleInstances);
    stats.gatherMs += msSince(gather);
    stats.particles = static_cast<int>(particleInstances.size());
    stats.drawCalls += particles.draw(view, particleInstances);
    // Back to OpenGL's default winding for the overlays that follow.
    glFrontFace(GL_CCW);
}

// Draws two batches through the same buffer: outlines in world space, which need a camera, then
// the timing graph in screen coordinates, which does not.
void RenderSystem::Impl::drawDebug(const FrameView& view, bool haveCamera) {
    debugLines.clear();
    if (haveCamera) {
        const Vec4 outline(0.2f, 1.0f, 0.35f, 0.9f);
        // Each call adds one line as two vertices. The sink refers to locals of this function, so
        // a source must not keep it.
        DebugLineSink sink = [&](const Vec3& a, const Vec3& b) {
            debugLines.push_back({a, outline});
            debugLines.push_back({b, outline});
        };
        for (auto& source : debugSources) source(sink);
        stats.drawCalls += colors.drawLines(view, view.viewProj, debugLines);
    }
    // The frame timings: a bar per frame along the bottom (CPU time bright, frame time dim), with
    // marks at 1/60 s and 1/30 s. Screen coordinates: -1..1 both ways.
    debugLines.clear();
    const float bottom = -0.98f, scale = 0.3f / 33.3f;   // a bar 30% of the screen tall at 33.3 ms
    auto bar = [&](float x, float ms, const Vec4& c) {
        debugLines.push_back({Vec3(x, bottom, 0), c});
        // Capped at 50 ms, so a long stall cannot run up the screen. A bar of 16.7 ms is 0.15 high
        // and ends at -0.83.
        debugLines.push_back({Vec3(x, bottom + std::min(ms, 50.0f) * scale, 0), c});
    };
    for (int i = 0; i < kTimingHistory; ++i) {
        int slot = (timingCursor + i) % kTimingHistory;
        float x = -0.98f + 1.2f * static_cast<float>(i) / kTimingHistory;
        bar(x, frameMs[slot], Vec4(0.5f, 0.6f, 1.0f, 0.5f));
        float c = cpuMs[slot];
        Vec4 color = c < 16.7f ? Vec4(0.3f, 1, 0.4f, 0.9f) : c < 33.3f ? Vec4(1, 0.85f, 0.2f, 0.9f) : Vec4(1, 0.3f, 0.2f, 0.9f);
        // Set 0.004 to the right of the frame bar, within the 0.01 step between frames, so both
        // stay visible. A CPU time of 12 ms is green, 20 yellow and 40 red.
        bar(x + 0.004f, c, color);
    }
    for (float ms : {16.7f, 33.3f}) {
        Vec4 c(1, 1, 1, 0.6f);
        debugLines.push_back({Vec3(-0.98f, bottom + ms * scale, 0), c});
        debugLines.push_back({Vec3(0.24f, bottom + ms * scale, 0), c});
    }
    // The points are already in screen coordinates, so the identity matrix leaves them in place.
    stats.drawCalls += colors.drawLines(view, Mat4(1.0f), debugLines);
}

void RenderSystem::Impl::checkGlErrors() {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR || reportedGlError) return;
    // OpenGL can hold several error flags and returns one per call. The loop empties them, and
    // only the first is logged.
    while (glGetError() != GL_NO_ERROR) {
    }
    reportedGlError = true;
    logWarn("OpenGL error 0x{:x} during the frame", static_cast<unsigned>(e));
}

// --- Reading the frame ------------------------------------------------------------------------------

bool RenderSystem::readLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (!impl_) return false;
    // Reads the target and not the window, whose back buffer has no defined content after a swap.
    SDL_GL_MakeCurrent(impl_->window->sdlWindow(), impl_->window->glContext());
    return impl_->target.read(rgba, width, height);
}

// A missing frame and a failed write end in the same place: the text goes to errorOut if the
// caller gave one, and to the log otherwise, not to both.
bool RenderSystem::saveScreenshot(const std::filesystem::path& path, std::string* errorOut) const {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    if (!readLastFrame(rgba, w, h)) {
        // Built by appending: GCC 12 warns falsely about chains of std::string + at -O2.
        error.append("'").append(path.string()).append("': no frame has been drawn");
    } else if (writePng(path, rgba, w, h, error)) {
        logInfo("screenshot written to {}", path.string());
        return true;
    }
    if (errorOut)
        *errorOut = error;
    else
        logWarn("screenshot not written: {}", error);
    return false;
}

}  // namespace engine

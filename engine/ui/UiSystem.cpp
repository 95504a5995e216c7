/*
 * Puts the canvas's labels and widgets on the screen through Dear ImGui. install starts the
 * context and its back ends, then gives the window and the renderer callbacks that share one Impl.
 * Window events go to Dear ImGui as they arrive; drawFrame brings the canvas's screen, the font
 * and the pointer image up to date before it opens the ImGui frame and paints. The alive flag
 * guards these paths, so a callback that fires after shutdown does not touch the destroyed
 * context.
 */
#include "engine/ui/UiSystem.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/FileSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WorldLabel.h"
#include "engine/ui/detail/DebugOverlay.h"
#include "engine/ui/detail/ImGuiPainter.h"
#include "engine/ui/detail/UiFonts.h"

namespace engine {

// Shared with the renderer's overlay and shutdown callbacks, which may outlive the UiSystem object.
struct UiSystem::Impl {
    Engine& engine;
    RenderSystem& render;
    UiCanvas& canvas;
    ImGuiContext* context = nullptr;
    bool alive = false;            // the ImGui context and back ends exist
    UiFonts fonts;
    bool fontLookedFor = false;    // the content folder's font was read (or found unusable)
    DebugOverlay debug;
    SDL_Cursor* cursor = nullptr;
    // Borrows the pixels of cursorImage, so that image must be held until this surface is freed.
    SDL_Surface* cursorSurface = nullptr;
    std::shared_ptr<const PixelImage> cursorImage;  // the surface's pixels
    uint64_t appliedCursor = 0;
    // Stays 1 until the first drawFrame.
    float scale = 1;

    Impl(Engine& e, RenderSystem& r) : engine(e), render(r), canvas(UiCanvas::install(e)) {}

    bool start(std::string& error);
    void shutdown();
    void handleEvent(const SDL_Event& e);
    void drawFrame();
    void findFont();
    void applyPointerImage();
    UiScreen screen() const { return UiScreen::forWindow(render.window().size()); }
};

// Starts the context, the SDL2 back end and the OpenGL3 back end in that order. A failure takes
// down only what had started, so false leaves context null and alive false.
bool UiSystem::Impl::start(std::string& error) {
    IMGUI_CHECKVERSION();
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;   // no imgui.ini next to the game
    io.LogFilename = nullptr;
    // The pointer image is the game's (setPointerImage): Dear ImGui must not swap it each frame.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 8;
    Window& w = render.window();
    if (!ImGui_ImplSDL2_InitForOpenGL(w.sdlWindow(), w.glContext())) {
        error = "the SDL2 back end of Dear ImGui did not start";
        ImGui::DestroyContext(context);
        context = nullptr;
        return false;
    }
    // The shader header must suit the context: GLSL ES 3.00 on GLES, GLSL 3.30 core on desktop GL.
    if (!ImGui_ImplOpenGL3_Init(w.isGles() ? "#version 300 es" : "#version 330 core")) {
        error = "the OpenGL3 back end of Dear ImGui did not start";
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context);
        context = nullptr;
        return false;
    }
    alive = true;
    return true;
}

// Can run twice, from the renderer's shutdown listener and from the destructor: the cleared
// pointers and the alive flag make the second call do nothing. The GL context must still exist,
// because the OpenGL3 back end deletes its GL objects here.
void UiSystem::Impl::shutdown() {
    if (cursor) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
    if (cursorSurface) {
        SDL_FreeSurface(cursorSurface);
        cursorSurface = nullptr;
    }
    if (!alive) return;
    alive = false;
    ImGui::SetCurrentContext(context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context);
    context = nullptr;
}

void UiSystem::Impl::handleEvent(const SDL_Event& e) {
    if (!alive) return;
    ImGui::SetCurrentContext(context);
    // Buttons are pressed through the engine's pointer (the canvas claims touches on them), not here.
    ImGui_ImplSDL2_ProcessEvent(&e);
}

void UiSystem::Impl::applyPointerImage() {
    const UiCanvas::PointerImage& wanted = canvas.pointerImage();
    // Called each frame, so an unchanged version returns at once. A missing or empty image leaves
    // the current cursor in place.
    if (wanted.version == appliedCursor || !wanted.image || wanted.image->empty()) return;
    // Noted before the attempt, so an image that SDL refuses is tried and logged once, not on each
    // frame.
    appliedCursor = wanted.version;
    const PixelImage& img = *wanted.image;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height,
                                                              32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logWarn("pointer image: {}", SDL_GetError());
        return;
    }
    // SDL refuses a hot spot outside the image: x 40 on an image 32 wide becomes 31.
    int hx = std::clamp(static_cast<int>(wanted.hotSpot.x), 0, img.width - 1);
    int hy = std::clamp(static_cast<int>(wanted.hotSpot.y), 0, img.height - 1);
    SDL_Cursor* made = SDL_CreateColorCursor(surface, hx, hy);
    if (!made) {
        // The offscreen driver has no pointer to draw: keep the request, show nothing.
        logInfo("pointer image not shown: {}", SDL_GetError());
        SDL_FreeSurface(surface);
        return;
    }
    SDL_SetCursor(made);
    SDL_ShowCursor(SDL_ENABLE);
    // The old cursor goes only once the new one is set, and the old surface goes before
    // cursorImage lets go of the pixels it points to.
    if (cursor) SDL_FreeCursor(cursor);
    if (cursorSurface) SDL_FreeSurface(cursorSurface);
    cursor = made;
    cursorSurface = surface;
    cursorImage = wanted.image;
}

void UiSystem::Impl::findFont() {
    // Once the content folder is open: the font ships in it. Until then Dear ImGui's own font stands in.
    if (fontLookedFor) return;
    ContentLibrary* library = engine.subsystem<ContentLibrary>();
    if (!library || !library->isOpen()) return;
    // Set before reading, so a missing or unusable file costs one attempt and one warning. While
    // the library is not open, the next frame asks again.
    fontLookedFor = true;
    const std::string file = library->folder() + "/" + kHudFontFile;
    std::string bytes, error;
    if (!readWholeFile(file, bytes, error, 16u << 20)) {
        logWarn("HUD font {} {}: using Dear ImGui's own font", file, error);
        return;
    }
    std::vector<char> ttf(bytes.begin(), bytes.end());
    if (!looksLikeFont(ttf)) {
        logWarn("HUD font {} is not a TrueType or OpenType font: using Dear ImGui's own font", file);
        return;
    }
    fonts.setFontData(std::move(ttf));
}

void UiSystem::Impl::drawFrame() {
    if (!alive) return;
    ImGui::SetCurrentContext(context);
    Window& w = render.window();
    UiScreen s = screen();
    canvas.setScreen(s);
    scale = s.scale;
    Vec2 drawable = w.drawableSize(), size = w.size();
    // A window 540 wide with a drawable 1080 wide gives 2; a width of zero gives 1 instead of a
    // division by zero.
    float density = size.x > 0 ? drawable.x / size.x : 1.0f;
    // Font work comes before ImGui::NewFrame, which locks the font atlas until the frame ends.
    // Looking for the file first lets bake use it in the same frame.
    findFont();
    if (fonts.bake(s.scale, density)) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    applyPointerImage();

    // Both back ends go before ImGui::NewFrame, which needs the display size and time step that
    // the SDL2 one supplies.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // The background list lies behind all ImGui windows, so the debug window covers the HUD.
    ImGuiPainter painter(*ImGui::GetBackgroundDrawList(), fonts);
    // World labels first: they belong to the world, the HUD lies over it.
    for (WorldLabel* label : canvas.labelsInDrawOrder())
        if (float a = label->opacity(); a > 0) label->draw(painter, s, a);
    for (Widget* widget : canvas.widgetsInDrawOrder())
        if (float a = widget->opacity(); a > 0) widget->draw(painter, s, a);
    if (render.debugView()) debug.draw(engine, render);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// --- UiSystem ---------------------------------------------------------------------------------

UiSystem* UiSystem::install(Engine& engine, RenderSystem& render) {
    // A second Impl would register its own callbacks and paint the HUD twice per frame.
    if (UiSystem* existing = of(engine)) return existing;
    auto impl = std::make_shared<Impl>(engine, render);
    std::string error;
    if (!impl->start(error)) {
        logError("HUD: {}", error);
        return nullptr;
    }
    UiSystem& ui = engine.addSubsystem<UiSystem>(Key{}, engine, render);
    ui.impl_ = impl;
    render.window().addEventListener([impl](const SDL_Event& e) { impl->handleEvent(e); });
    render.addOverlay([impl] { impl->drawFrame(); });
    render.addShutdownListener([impl] { impl->shutdown(); });
    return &ui;
}

UiSystem* UiSystem::of(const Engine& engine) { return engine.subsystem<UiSystem>(); }

// install sets impl_ after construction, which is why update and the destructor check it for null.
UiSystem::UiSystem(Key, Engine&, RenderSystem&) {}

UiSystem::~UiSystem() {
    // The renderer normally goes first and has shut the HUD down; if not, its GL context is still there.
    if (impl_) impl_->shutdown();
}

void UiSystem::update(float) {
    if (!impl_) return;
    // Also set in drawFrame; doing it here lets the canvas follow a resized window before the next
    // draw.
    impl_->canvas.setScreen(impl_->screen());
    // Recorded even while the debug view is off, so its graph has a history when the view opens.
    impl_->debug.record(impl_->engine.time().unscaledDeltaTime(), impl_->render.cpuMsLastFrame());
}

UiCanvas& UiSystem::canvas() const { return impl_->canvas; }
bool UiSystem::usingFallbackFont() const { return impl_->fonts.usingFallback(); }

float UiSystem::scale() const { return impl_->scale; }

}  // namespace engine

/*
 * Opens an SDL window with a GL context, turns SDL events into quit, focus and pointer state, and
 * closes everything again. open() starts SDL's video, then tries each context kind in turn until
 * one works. After that, pollEvents() drains the queue, giving each event to the listeners and
 * then to handle(). The pointer state is held by shared_ptr so that input sources can outlive the
 * window.
 */
#include "engine/render/Window.h"

#include <cstring>

#include <SDL2/SDL.h>

#include "engine/render/detail/SdlPointerInput.h"

namespace engine {

namespace {

struct ContextKind {
    int profile;
    int major, minor;
    bool gles;
};

// Desktop GL 3.3 core first; GL ES 3.0 where only that exists (phones, some EGL set-ups).
constexpr ContextKind kKinds[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true},
};

// On failure SDL's video is left stopped, so open() can return at once without a Window to clean
// up after it.
bool initVideo(const RenderOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL can fall back to a driver that shows nothing, which would look like a successful start.
    // It is accepted only when the options allow it.
    if (driver && std::strcmp(driver, "offscreen") == 0 && !options.offscreenOk) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display to open a window on (only SDL's offscreen driver is available)";
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Window> Window::open(const RenderOptions& options, std::string& error) {
    // Touches reach us as finger events; SDL's mouse events made from touches are skipped by id.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!initVideo(options, error)) return nullptr;

    auto w = std::unique_ptr<Window>(new Window());
    w->pointer_ = std::make_shared<PointerState>();
    // Set before anything else can fail, so that each later return, failed or not, leaves the
    // matching SDL_QuitSubSystem to the destructor.
    w->videoStarted_ = true;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    std::string attempts;
    // Each attempt creates a new window, because SDL applies the GL attributes when the window is
    // created; they must be set before SDL_CreateWindow.
    for (const ContextKind& kind : kKinds) {
        if (options.glesOnly && !kind.gles) continue;
        // Clears what the previous attempt set, so a failed core profile request does not leak
        // into the ES one.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The scene is drawn into our own framebuffer; the window's needs no depth.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
        if (!w->window_) {
            std::string why = SDL_GetError();
            // A window failure often has the same cause for both kinds, so its text is added only
            // once.
            if (attempts.find(why) == std::string::npos) attempts += (attempts.empty() ? "" : "; ") + why;
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = kind.gles;
            break;
        }
        attempts += std::string(attempts.empty() ? "" : "; ") + (kind.gles ? "GL ES 3.0: " : "GL 3.3 core: ") +
                    SDL_GetError();
        // The pointer is cleared too, or the destructor would destroy this window a second time if
        // no later attempt succeeds.
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        error = (options.glesOnly ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 or OpenGL ES 3.0 context: ") + attempts;
        return nullptr;   // the window's destructor shuts SDL's video down again
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Adaptive vsync where offered, else plain vsync; both may be refused (offscreen, some drivers).
    if (options.vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // Gives the pointer state a size before the first event is polled, in window pixels rather
    // than drawable pixels.
    w->pointer_->windowWidth = static_cast<int>(w->size().x);
    w->pointer_->windowHeight = static_cast<int>(w->size().y);
    return w;
}

// Releases in reverse order of creation. Each step is guarded because a failed open() destroys a
// Window that has video started but no window or context.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::pollEvents() {
    SDL_Event e;
    // The queue is emptied even after a quit event. Nothing here resets quit_, so from then on
    // each call returns false.
    while (SDL_PollEvent(&e)) {
        for (auto& listener : listeners_) listener(e);
        handle(e);
    }
    return !quit_;
}

void Window::handle(const SDL_Event& e) {
    // The pointer state sees each event, including those the switch below ignores.
    pointer_->handle(e);
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
            // SDLK_AC_BACK is the back key, as on Android, and quits like Esc.
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            break;
        // Mobile systems report leaving and returning to the app with these events, so they drive
        // the same focus flag as the desktop focus events.
        case SDL_APP_WILLENTERBACKGROUND:
            focused_ = false;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            focused_ = true;
            break;
        default:
            break;
    }
}

Vec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

std::string Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL returns null when video is not initialized, and a std::string must not be built from
    // null.
    return d ? d : "";
}

void Window::addEventListener(std::function<void(const SDL_Event&)> listener) {
    listeners_.push_back(std::move(listener));
}

// The source is given the shared pointer state, not the window, so it does not depend on the
// window's lifetime.
std::unique_ptr<InputSource> Window::createPointerInput() { return std::make_unique<SdlPointerInput>(pointer_); }

}  // namespace engine

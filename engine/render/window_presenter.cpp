// The windowed front end: SDL2 window, OpenGL ES 3 context, events into Input.
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/presenter.h"
#include "engine/render/sdl_events.h"
#include "engine/render/x11_window_watch.h"

namespace eng {

namespace {
SDL_Window* win(void* w) {
    return static_cast<SDL_Window*>(w);
}
} // namespace

WindowPresenter::~WindowPresenter() {
    close();
}

// Any earlier session is closed first, so open() can be called again. Each later failure goes
// through fail(), which releases whatever was already made.
PresenterStatus WindowPresenter::open(int width, int height) {
    close();
    // At least 1, because the desktop scale below divides by both.
    width = std::max(1, width);
    height = std::max(1, height);
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0"); // a mouse is a mouse, not a touch
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1"); // touches come as fingers; their mouse copies are skipped
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::string msg =
            std::string("no display for a window (") + SDL_GetError() + "); use --headless or --offscreen";
        log::error("window: {}", msg);
        return {false, msg};
    }
    // Set only after the subsystem started, so that close() pairs each successful start with one
    // quit.
    sdlStarted_ = true;
    // The message is passed by value and complete before close() runs: close() makes further SDL
    // calls and destroys the renderer, whose error text may be in it.
    auto fail = [this](std::string msg) {
        close();
        log::error("window: {}", msg);
        return PresenterStatus{false, std::move(msg)};
    };
    // Without a display SDL falls back to its invisible drivers; a window nobody can
    // see is no window, unless someone asked for that driver by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER"))
        return fail("no display for a window (SDL found only its " + driver +
                    " driver); use --headless or --offscreen");
    // These attributes must be set before SDL_CreateWindow, which picks the window's pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the renderer draws into its own target
    // The frame size is the game's screen; the window is that, scaled to fit the desktop.
    float scale = 1.0f;
    SDL_Rect usable{};
    // Shrinks but does not enlarge. A 1920x1080 frame on a usable area of 1920x1040 gets min(1,
    // 0.92, 0.886), a window of 1700x956. If the bounds cannot be read the scale stays 1.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        scale =
            std::min({1.0f, 0.92f * float(usable.w) / float(width), 0.92f * float(usable.h) / float(height)});
    SDL_Window* w =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, int(float(width) * scale)), std::max(1, int(float(height) * scale)),
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w)
        return fail(std::string("cannot create the window: ") + SDL_GetError() +
                    "; use --headless or --offscreen");
    // Stored before the context is tried, so a failure there still destroys the window through
    // close().
    window_ = w;
    x11::watchWindow(w);
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx)
        return fail(std::string("no OpenGL ES 3 context: ") + SDL_GetError() +
                    "; use --headless or --offscreen");
    context_ = ctx;
    if (options_.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1); // adaptive, else plain
    // Needs the context made above, which SDL_GL_CreateContext has also made current.
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->ok()) return fail("renderer: " + renderer_->error());
    // The renderer gets the full frame size, not the scaled window size; present() does the
    // scaling.
    renderer_->resize(width, height);
    width_ = width;
    height_ = height;
    // State left from an earlier window must not quit or pause the new one.
    quit_ = false;
    focused_ = true;
    minimised_ = background_ = paused_ = false;
    return {true, {}};
}

// Drains the SDL queue into input and returns false once a quit was seen; quit_ stays set until
// the next successful open().
bool WindowPresenter::pumpEvents(Input& input) {
    input.setScreenSize(width_, height_);
    if (!window_) return !quit_;
    // Mouse positions use window units while the drawable is in pixels, and the two differ on
    // high-DPI displays. fit() returns fractions, so its result serves both.
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(win(window_), &ww, &wh);
    SDL_GL_GetDrawableSize(win(window_), &dw, &dh);
    // A working copy that feed() changes through the reference in ctx; it is written back after
    // the loop.
    sdl::FocusState focus{focused_, minimised_, background_};
    sdl::EventContext ctx{input, ww, wh, width_, height_, sdl::fit(width_, height_, dw, dh), focus};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (sdl::feed(e, ctx) == sdl::EventResult::Quit) quit_ = true;
    }
    // A window destroyed from outside is noticed through an X error, so this does not depend on a
    // close event.
    if (x11::windowLost()) quit_ = true;
    focused_ = focus.focused;
    minimised_ = focus.minimised;
    background_ = focus.background;
    // Compared once after the loop, so focus lost and regained within one call gives no notice.
    if (focus.paused() != paused_) {
        paused_ = focus.paused();
        if (onPause_) onPause_(paused_);
    }
    return !quit_;
}

void WindowPresenter::present() {
    if (!window_ || !renderer_) return;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(win(window_), &dw, &dh);
    const sdl::Viewport v = sdl::fit(width_, height_, dw, dh);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The whole drawable is cleared, which makes the bars beside the frame black.
    glViewport(0, 0, dw, dh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Window y runs down in the viewport; GL's runs up.
    const int x = int(v.x * float(dw)), w = int(v.w * float(dw)), h = int(v.h * float(dh));
    // With dh = 1000, v.y = 0.21875 and v.h = 0.5625 this is 1000 - 218 - 562 = 220, counted from
    // the bottom.
    const int y = dh - int(v.y * float(dh)) - h;
    renderer_->blitTo(0, x, y, w, h);
    SDL_GL_SwapWindow(win(window_));
}

// Returns 0 when the rate is unknown: no window, a failed query, or a display mode that gives no
// rate.
double WindowPresenter::refreshRate() const {
    SDL_DisplayMode mode{};
    if (!window_) return 0;
    const int display = SDL_GetWindowDisplayIndex(win(window_));
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

// May be called repeatedly or after a partial open(), as each step checks what exists. The order
// matters: GL objects go while their context is current, then the context, then the window.
void WindowPresenter::close() {
    if (context_) {
        SDL_GL_MakeCurrent(win(window_), static_cast<SDL_GLContext>(context_));
        renderer_.reset();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    renderer_.reset();
    if (window_) SDL_DestroyWindow(win(window_));
    x11::sync();
    // Forgets the display pointer before SDL shuts down the video subsystem and closes that
    // connection; a later sync() then does nothing.
    x11::unwatchWindow();
    window_ = nullptr;
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlStarted_ = false;
}

} // namespace eng

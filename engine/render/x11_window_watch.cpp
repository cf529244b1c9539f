#include "engine/render/x11_window_watch.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>

#include "engine/core/log.h"

namespace eng::x11 {
namespace {

std::atomic<unsigned long> gWatched{0};
std::atomic<bool> gLost{false};
Display* gDisplay = nullptr;
XErrorHandler gPrevious = nullptr;
bool gInstalled = false;

int onError(Display* display, XErrorEvent* e) {
    const unsigned long id = gWatched.load();
    const bool gone = e->error_code == BadWindow || e->error_code == BadDrawable;
    if (id != 0 && gone && e->resourceid == id) {
        if (!gLost.exchange(true)) log::warn("window: it was closed from outside; quitting");
        return 0;
    }
    // After the window is lost, requests on what hung off it (input selections,
    // the GL surface) fail the same way while the game shuts down.
    if (gLost.load() && gone) return 0;
    return gPrevious ? gPrevious(display, e) : 0;
}

int onIoError(Display*) {
    log::warn("window: the display connection was closed; quitting");
    log::shutdown();
    std::_Exit(0); // Xlib cannot go on after this; the record is already on disk
}

} // namespace

void watchWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gWatched = info.info.x11.window;
    gDisplay = info.info.x11.display;
    gLost = false;
    if (gInstalled) return;
    gInstalled = true;
    gPrevious = XSetErrorHandler(onError);
    XSetIOErrorHandler(onIoError);
}

void sync() {
    if (gDisplay) XSync(gDisplay, False);
}

void unwatchWindow() {
    gWatched = 0;
    gDisplay = nullptr;
}

bool windowLost() {
    return gLost.load();
}

} // namespace eng::x11

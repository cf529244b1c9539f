// The offscreen front end: a surfaceless EGL display (Mesa), no window, no events.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/presenter.h"

namespace eng {

namespace {
// EGL lists extensions separated by spaces, so a hit counts only with the list's start or a space
// before it and a space or the end after it; a longer name that merely begins with this one is
// passed over. A null list, which EGL gives when it has no client extensions, holds nothing.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// eglGetError also resets the thread's error, so call this right after the failing call. As an
// argument of fail() in open, it runs before close() makes EGL calls of its own.
std::string eglError(const char* what) {
    return std::string(what) + " failed (EGL error 0x" + fmt::format("{:x}", eglGetError()) + ")";
}
} // namespace

OffscreenPresenter::~OffscreenPresenter() {
    close();
}

// Goes through the same first steps as open but creates no context. The display is left
// initialised, which is harmless: initialising it again in open simply succeeds.
bool OffscreenPresenter::displayAvailable() {
    if (!hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
        return false;
    auto getDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return false;
    EGLDisplay dpy = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    return dpy != EGL_NO_DISPLAY && eglInitialize(dpy, &major, &minor);
}

PresenterStatus OffscreenPresenter::open(int width, int height) {
    close();
    if (!hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
        return {false, "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)"};
    auto getDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return {false, "eglGetPlatformDisplayEXT is missing"};
    EGLDisplay dpy = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy == EGL_NO_DISPLAY) return {false, eglError("eglGetPlatformDisplayEXT")};
    EGLint major = 0, minor = 0;
    if (!eglInitialize(dpy, &major, &minor)) return {false, eglError("eglInitialize")};
    // From here on failures go through fail, whose close() does nothing while display_ is null.
    // The returns above have nothing to release.
    display_ = dpy;
    auto fail = [this](std::string msg) {
        close();
        log::error("offscreen: {}", msg);
        return PresenterStatus{false, std::move(msg)};
    };
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(eglError("eglBindAPI"));
    // Surface type 0: any config, as nothing is drawn to an EGL surface.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no match is not an error to EGL: the call succeeds with a count of 0, hence the
    // second test.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count == 0)
        return fail("no EGL config for OpenGL ES 3");
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT) return fail(eglError("eglCreateContext"));
    // Stored before it is made current, so that close() destroys it if that fails.
    context_ = ctx;
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) return fail(eglError("eglMakeCurrent"));
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->ok()) return fail("renderer: " + renderer_->error());
    renderer_->resize(width, height);
    if (!renderer_->ok()) return fail("renderer: " + renderer_->error());
    // The size is read back from the renderer, and pumpEvents reports this one rather than the
    // size asked for.
    width_ = renderer_->width();
    height_ = renderer_->height();
    quit_ = false;
    return {true, {}};
}

bool OffscreenPresenter::pumpEvents(Input& input) {
    input.setScreenSize(width_, height_);
    return !quit_;
}

void OffscreenPresenter::close() {
    if (!display_) return;
    EGLDisplay dpy = display_;
    // Another context may have become current since open.
    if (context_) eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_));
    renderer_.reset(); // its GL objects go while the context is still current
    // EGL puts off destroying a context for as long as it is current, so it is released first.
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(dpy, static_cast<EGLContext>(context_));
    // The display stays initialised: it is one per process, and terminating it unloads
    // the driver, which would hide the driver's own kept allocations from the leak
    // checker's suppressions.
    context_ = nullptr;
    display_ = nullptr;
}

} // namespace eng

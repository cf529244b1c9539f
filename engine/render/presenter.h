#pragma once
// Front ends that own a GL context and show the renderer's frames: a desktop window
// (SDL2, OpenGL ES 3) or an offscreen surfaceless EGL context. Headless runs use none.
//
//   auto p = std::make_unique<eng::WindowPresenter>();    // or OffscreenPresenter
//   if (auto s = p->open(720, 1280); !s.ok) { print s.error; exit }
//   each frame: p->pumpEvents(engine.input()); engine.tick(dt);
//               p->renderer()->render(*camera, &drawList); p->present();
//   p->screenshot("shot.png");
#include <functional>
#include <memory>
#include <string>

#include "engine/core/image.h"
#include "engine/core/input.h"
#include "engine/render/renderer.h"

namespace eng {

struct PresenterStatus {
    bool ok = false;
    std::string error;
};

struct ScreenshotResult {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::string error;
};

// Writes image as a PNG file.
ScreenshotResult writePng(const Image& image, const std::string& path);

class Presenter {
  public:
    virtual ~Presenter() = default;
    // Creates the context and a renderer whose target is width x height pixels.
    virtual PresenterStatus open(int width, int height) = 0;
    // Moves pending window events into input (and sets its screen size); false once
    // quitting was asked for.
    virtual bool pumpEvents(Input& input) = 0;
    // Shows the renderer's last frame (a window swap; nothing offscreen).
    virtual void present() = 0;
    virtual void close() = 0;
    // Frames per second the display shows; 0 when unknown (offscreen).
    virtual double refreshRate() const { return 0; }

    // The last rendered frame as a PNG.
    ScreenshotResult screenshot(const std::string& path) const;
    // Null until open succeeded.
    Renderer* renderer() const { return renderer_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool quitRequested() const { return quit_; }
    // Told true when the app loses focus or is minimised, false when it is back.
    void setPauseCallback(std::function<void(bool paused)> cb) { onPause_ = std::move(cb); }

  protected:
    std::unique_ptr<Renderer> renderer_;
    int width_ = 0;
    int height_ = 0;
    bool quit_ = false;
    std::function<void(bool)> onPause_;
};

// The renderer on a surfaceless EGL context (Mesa), drawing into its framebuffer object.
class OffscreenPresenter : public Presenter {
  public:
    OffscreenPresenter() = default;
    ~OffscreenPresenter() override;
    // Whether a surfaceless EGL display can be had at all on this machine.
    static bool displayAvailable();
    PresenterStatus open(int width, int height) override;
    bool pumpEvents(Input& input) override;
    void present() override {}
    void close() override;

  private:
    void* display_ = nullptr;
    void* context_ = nullptr;
};

// An SDL2 window with an OpenGL ES 3 context. Portrait by default: the window is the
// target size scaled down to fit the desktop; the frame is letterboxed into it.
class WindowPresenter : public Presenter {
  public:
    struct Options {
        std::string title; // the app's name
        bool vsync = true;
    };
    WindowPresenter() = default;
    explicit WindowPresenter(Options options) : options_(std::move(options)) {}
    ~WindowPresenter() override;
    PresenterStatus open(int width, int height) override;
    bool pumpEvents(Input& input) override;
    void present() override;
    void close() override;
    double refreshRate() const override;

  private:
    Options options_;
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    bool focused_ = true, minimised_ = false, background_ = false, paused_ = false;
};

} // namespace eng

#pragma once
// What the run shows: the render world (every mode, so visibility works headless) and,
// windowed or offscreen, a presenter with its renderer. Draws the main camera's view with
// the UI's draw list on top, and answers the driver's screenshot request.
#include <cstdint>
#include <memory>
#include <string>

#include "app/driver.h"
#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/render/presenter.h"
#include "engine/render/render_world.h"

namespace app {

class Presentation {
  public:
    explicit Presentation(eng::Engine& engine);
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    // Opens the window or the offscreen context for the options' mode (nothing headless).
    // False with a message for the user when it cannot.
    bool open(const Options& options, std::string& error);
    bool hasPresenter() const { return presenter_ != nullptr; }
    eng::Presenter* presenter() const { return presenter_.get(); }
    eng::RenderWorld& world() { return *world_; }
    // Frames per second the display shows (60 when unknown or offscreen); 0 headless.
    double refreshRate() const;
    // Frames drawn so far.
    uint64_t framesDrawn() const { return framesDrawn_; }

    // Draws the current state (main camera, then the UI) and shows it in the window.
    void draw();
    // The driver's "screenshot" request.
    void addDriverCommands(Driver& driver);

  private:
    eng::Engine& engine_;
    std::unique_ptr<eng::RenderWorld> world_;
    std::unique_ptr<eng::Presenter> presenter_;
    uint64_t framesDrawn_ = 0;
};

} // namespace app

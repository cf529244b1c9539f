/*
 * Turns the engine's current state into frames for a window or an offscreen context. open()
 * settles the mode once, and the other methods then branch on presenter_: without one there is no
 * refresh rate, no drawing and no screenshot. Drawing and screenshots share draw(), so a
 * screenshot renders a fresh frame and counts in framesDrawn_ too.
 */
#include "app/presentation.h"

#include "app/product.h"

#include "engine/core/log.h"
#include "engine/render/components.h"
#include "engine/ui/ui_system.h"
#include "framework/core/application_pause.h"

namespace app {

Presentation::Presentation(eng::Engine& engine)
    : engine_(engine), world_(std::make_unique<eng::RenderWorld>(engine)) {}

Presentation::~Presentation() {
    presenter_.reset(); // GL first, while the world's components still exist
    world_.reset();
}

bool Presentation::open(const Options& options, std::string& error) {
    if (options.headless) return true;
    if (options.offscreen)
        presenter_ = std::make_unique<eng::OffscreenPresenter>();
    else
        presenter_ =
            std::make_unique<eng::WindowPresenter>(eng::WindowPresenter::Options{.title = product::kName});
    const eng::PresenterStatus s = presenter_->open(options.width, options.height);
    if (!s.ok) {
        // A presenter that failed to open is dropped, so hasPresenter() is false and draw()
        // returns early.
        presenter_.reset();
        error = s.error;
        return false;
    }
    // Losing focus or being minimised is the app's pause notice.
    presenter_->setPauseCallback([](bool paused) { Orvane::ApplicationPause::Notify(paused); });
    presenter_->pumpEvents(engine_.input());
    return true;
}

double Presentation::refreshRate() const {
    if (!presenter_) return 0;
    const double hz = presenter_->refreshRate();
    return hz > 0 ? hz : 60.0;
}

void Presentation::draw() {
    if (!presenter_ || !presenter_->renderer()) return;
    ++framesDrawn_;
    eng::Renderer& r = *presenter_->renderer();
    const eng::UISystem* ui = eng::UISystem::forEngine(engine_);
    // Stays null when the engine has no UI system; both render calls below take it either way.
    const eng::DrawList2D* overlay = ui ? &ui->drawList() : nullptr;
    if (const eng::Camera* cam = world_->mainCamera())
        r.render(*world_, *cam, overlay);
    else
        r.renderOverlayOnly(eng::Color::rgb(0x1f2a56), overlay); // no camera yet (boot, loading)
    presenter_->present();
}

void Presentation::addDriverCommands(Driver& driver) {
    // The handler keeps this, so the Presentation must outlive the driver's use of the command.
    driver.addCommand("screenshot", [this](const eng::Json& req, eng::Json& a) {
        // The order of the tests matters: the value is read as a string only once the key is known
        // to exist and hold one.
        if (!req.contains("path") || !req["path"].is_string() || req["path"].get<std::string>().empty())
            throw DriverError("screenshot: 'path' must be a file name");
        if (!presenter_)
            throw DriverError("screenshot: needs a window or --offscreen (this run is headless)");
        const std::string path = req["path"].get<std::string>();
        draw(); // the current frame, as the state now stands
        const eng::ScreenshotResult shot = presenter_->screenshot(path);
        if (!shot.ok) throw DriverError("screenshot: " + shot.error);
        a["path"] = path;
        a["width"] = shot.width;
        a["height"] = shot.height;
    });
}

} // namespace app

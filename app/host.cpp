#include "app/host.h"

#include <random>

#include "app/driver_engine.h"
#include "app/game_content.h"
#include "app/product.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"

namespace app {

Host::Host(Options options) : options_(std::move(options)) {}

Host::~Host() {
    presentation_.reset(); // before the engine it watches
    // Scene objects first (they may still save through kept services), then the
    // services newest first (systems leave the engine), then the engine itself.
    if (engine_) engine_->scenes().clear();
    while (!kept_.empty())
        kept_.pop_back();
    engine_.reset();
    prefs_.reset();
    eng::log::shutdown();
}

bool Host::start(std::string& error) {
    eng::DataDirResult dir = eng::openDataDir(options_.dataDir, product::kDataFolder);
    if (!dir.ok) {
        error = "cannot use the data folder: " + dir.error;
        return false;
    }
    dataDir_ = dir.dir;
    eng::log::init(dataDir_.file(product::kLogFile), true);
    eng::log::info("{} starting; data folder {}", product::kName, dataDir_.path());

    registerGameSettings(eng::Settings::global());
    if (!options_.settingsFile.empty())
        eng::Settings::global().loadFile(options_.settingsFile, true);
    else
        eng::Settings::global().loadFile(dataDir_.settingsPath(), false);

    // A given seed makes the run repeatable; otherwise every run differs.
    eng::Random::global().seed(options_.seedGiven ? options_.seed : std::random_device{}());

    prefs_ = std::make_unique<eng::Prefs>(dataDir_.prefsPath());
    if (const auto& denied = prefs_->accessDenied()) {
        // Playing on would show 0 coins and save nothing; a new store would hide the
        // player's own. Better to say so and let the player mend the permissions.
        error = "cannot open the saved game: " + *denied +
                ". Give this user read and write access to it (a run as another user, with sudo for "
                "example, can leave it so) and start again";
        return false;
    }
    engine_ = std::make_unique<eng::Engine>();
    engine_->input().setScreenSize(options_.width, options_.height);
    presentation_ = std::make_unique<Presentation>(*engine_);
    if (!presentation_->open(options_, error)) return false;
    presentation_->addDriverCommands(driver_);

    addEngineCommands(
        driver_, *engine_, *prefs_, [this] { frame(); }, options_.frameTime);
    registerGameContent(*this);
    startGame(*this);
    return true;
}

void Host::frame(double dt) {
    const bool windowed = !options_.headless && !options_.offscreen;
    eng::Presenter* p = presentation_->presenter();
    if (windowed && p && !p->pumpEvents(engine_->input())) engine_->requestQuit();
    engine_->tick(dt);
    if (windowed || (options_.offscreen && !options_.driver)) presentation_->draw();
}

} // namespace app

#pragma once
// The run's context: data folder, log, settings, preferences store, engine and driver,
// set up in that order. main() chooses how frames are paced and presented.
#include <memory>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/options.h"
#include "app/presentation.h"
#include "engine/core/data_dir.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"

namespace app {

class Host {
  public:
    explicit Host(Options options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // False, with a message for the user, when the run cannot start.
    bool start(std::string& error);
    // One frame of dt real seconds (the fixed frame time in headless runs and under the
    // driver). A windowed run pumps its events first and draws after; offscreen draws
    // after too, except under the driver, where only a screenshot draws.
    void frame(double dt);
    void frame() { frame(options_.frameTime); }

    eng::Engine& engine() { return *engine_; }
    eng::Prefs& prefs() { return *prefs_; }
    Driver& driver() { return driver_; }
    Presentation& presentation() { return *presentation_; }
    const Options& options() const { return options_; }
    const eng::DataDir& dataDir() const { return dataDir_; }

    // Keeps a service (or an engine system) for the run; services go after the scenes,
    // newest first, and before the engine and the store.
    template <typename T> T& keep(std::unique_ptr<T> service) {
        T& ref = *service;
        kept_.push_back(std::shared_ptr<T>(std::move(service)));
        return ref;
    }

  private:
    Options options_;
    eng::DataDir dataDir_;
    std::unique_ptr<eng::Prefs> prefs_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<Presentation> presentation_;
    std::vector<std::shared_ptr<void>> kept_;
    Driver driver_;
};

} // namespace app

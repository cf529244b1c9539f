#pragma once
// The run's context: data folder, log, settings, preferences store, engine and driver,
// set up in that order. main() chooses how frames are paced and presented.
#include <memory>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/options.h"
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
    // One frame of dt real seconds (the fixed frame time in headless and offscreen runs).
    void frame(double dt);
    void frame() { frame(options_.frameTime); }

    eng::Engine& engine() { return *engine_; }
    eng::Prefs& prefs() { return *prefs_; }
    Driver& driver() { return driver_; }
    const Options& options() const { return options_; }
    const eng::DataDir& dataDir() const { return dataDir_; }

    // Keeps a service for the run; services go after the engine and before the store.
    template <typename T> T& keep(std::unique_ptr<T> service) {
        T& ref = *service;
        kept_.push_back(std::shared_ptr<T>(std::move(service)));
        return ref;
    }

    // Keeps an engine system that must go before the engine (it unhooks itself from it).
    template <typename T> T& keepSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::shared_ptr<T>(std::move(system)));
        return ref;
    }

private:
    Options options_;
    eng::DataDir dataDir_;
    std::unique_ptr<eng::Prefs> prefs_;
    std::unique_ptr<eng::Engine> engine_;
    std::vector<std::shared_ptr<void>> kept_;
    std::vector<std::shared_ptr<void>> systems_; // cleared before the engine, newest first
    Driver driver_;
};

} // namespace app

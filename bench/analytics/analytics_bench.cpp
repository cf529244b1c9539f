// Cost of one TrackEvent with five parameters on a ready tracking manager: two custom
// rules (one fires an attribution event), the identifiers, the analytics service's JSON
// line and the attribution SDK's JSON line, both written to their logs. Budget: 20 us.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/settings.h"
#include "framework/analytics/tracking_manager.h"
#include "framework/cloud/cloud_service_instance.h"
#include "framework/core/player_prefs.h"
#include "platform/attribution/local_attribution.h"
#include "platform/cloud/local_cloud.h"

namespace {

// Sets up storage, services and a scene, ticks until tracking is ready, and only then times
// TrackEvent; the engine does not tick inside the timed loop.
void BM_TrackEventFiveParams(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "quorrel-bench-analytics";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Declared outside the inner block, so the store outlives the engine and the services.
    eng::Prefs prefs(":memory:");
    Orvane::PlayerPrefs::SetStore(&prefs);
    Orvane::CloudService::CloudServiceInstance::Reset();
    Orvane::Analytics::TrackingManager::RegisterSettings(eng::Settings::global());
    eng::Settings::global().loadText(R"({"attribution_dev_key":"benchbenchbenchbench1"})", "bench");
    {
        // Locals go in reverse order: both services are destroyed before the engine they were
        // built on, and all three before the folder is removed.
        eng::Engine engine;
        platform::LocalCloud cloud(engine, {.dataFolder = dir.string()});
        platform::LocalAttribution attribution(engine, {.dataFolder = dir.string()});
        // Both services are installed before the scene is loaded, because loading it creates the
        // tracking manager.
        platform::setCloudSdk(&cloud);
        platform::setAttributionSdk(&attribution);
        eng::SceneRegistry::global().add("Bench", 1, [](eng::Scene& s) {
            s.create("TrackingManager")->add<Orvane::Analytics::TrackingManager>();
        });
        engine.scenes().setResident(engine.scenes().loadImmediate("Bench"));
        auto* tm = Orvane::Analytics::TrackingManager::Find();
        // Waits at most 20 frames, a third of a second of engine time, and looks the manager up
        // again after each tick.
        for (int i = 0; i < 20 && !(tm && tm->IsTrackingReady); ++i) {
            engine.tick(1.0 / 60);
            tm = Orvane::Analytics::TrackingManager::Find();
        }
        if (!tm || !tm->IsTrackingReady) {
            state.SkipWithError("tracking did not become ready");
            return;
        }
        // For the event below, stage 15 lies between 10 and 20, so the af_mid rule matches; result
        // is "win", so the af_lose rule does not.
        tm->UpdateCustomRuleData(R"([
            {"eventName":"END","paramName":"stage","paramValue":"10;20","comparisonMethod":"><","appsflyerEventName":"af_mid"},
            {"eventName":"END","paramName":"result","paramValue":"lose","comparisonMethod":"=","appsflyerEventName":"af_lose"}])");
        for (auto _ : state) {
            // The parameter list is built anew on each pass, so its construction is part of the
            // measured time.
            tm->TrackEvent("END", {{"mode", "RedLightGreenLight"},
                                   {"stage", 15},
                                   {"result", "win"},
                                   {"revive", "no"},
                                   {"time", 41.5f}});
        }
        // Cleared while both services still exist; the engine's own destructor runs only after
        // they are gone.
        engine.scenes().clear();
    }
    eng::Settings::global().clearOverrides();
    Orvane::PlayerPrefs::SetStore(nullptr);
    fs::remove_all(dir);
}
BENCHMARK(BM_TrackEventFiveParams)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// Budget: the ads' cost per frame under 0.05 ms - the five request loops of a run with
// one unit of each used type, plus the queries the home menu makes when it refreshes its
// buttons every frame (ads removed? a rewarded video ready? an interstitial ready? a
// full-screen ad up?). "Loaded" is the steady state; "Failing" keeps every download
// failing so the loops cycle through retries; "Empty" is the same engine without ads,
// the baseline to subtract.
#include <benchmark/benchmark.h>

#include <memory>

#include "data/store/memory_store.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "framework/core/utility.h"
#include "platform/ads/local_mediation_sdk.h"
#include "shell/game/game_ads.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kButtons = 8; // ad-driven buttons refreshed per frame

Orvane::Ads::BaseAdapterConfig oneOfEach() {
    Orvane::Ads::BaseAdapterConfig c;
    Orvane::Ads::BaseAdapterConfig::PlatformConfig p;
    p.RewardedVideoId = "rw-1";
    p.InterstitialId = "in-1";
    p.BannerlId = "bn-1";
    c.Android = p;
    return c;
}

enum class Mode { Empty, Loaded, Failing };

void BM_AdsFrame(benchmark::State& state) {
    const auto mode = static_cast<Mode>(state.range(0));
    Orvane::Utility::Reset();
    MemoryStore store;
    eng::Engine engine;
    platform::ads::LocalAdNetworkDef net;
    if (mode == Mode::Failing) net.fillRate = 0;
    auto sdk = std::make_unique<platform::ads::LocalMediationSdk>(engine, net);
    eng::SceneRegistry::global().add("AdsBench", 1, [&](eng::Scene& s) {
        if (mode == Mode::Empty) return;
        GameAds* ads = s.create("AdsManager")->add<GameAds>(&store);
        ads->CurrentConfig = oneOfEach();
    });
    engine.scenes().setResident(engine.scenes().loadImmediate("AdsBench"));
    for (int i = 0; i < 60 * 10; ++i)
        engine.tick(kFrame); // loaded (or deep in retries)
    Orvane::Ads::AdsManager* ads = mode == Mode::Empty ? nullptr : Orvane::Ads::AdsManager::Find();
    if (mode == Mode::Loaded && !(ads && ads->IsRewardAvailable("", "", true)))
        state.SkipWithError("ads did not load");
    int answers = 0;
    for (auto _ : state) {
        engine.tick(kFrame);
        if (!ads) continue;
        for (int b = 0; b < kButtons; ++b) {
            answers += GameAds::AdsRemoved();
            answers += ads->IsRewardAvailable("", "", false);
            answers += ads->IsInterstitialAvailabie("");
            answers += ads->IsFullscreenAdShowing();
        }
    }
    benchmark::DoNotOptimize(answers);
    sdk.reset();
    Orvane::Utility::Reset();
}
BENCHMARK(BM_AdsFrame)
    ->ArgName("mode")
    ->Arg(static_cast<int>(Mode::Empty))
    ->Arg(static_cast<int>(Mode::Loaded))
    ->Arg(static_cast<int>(Mode::Failing))
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

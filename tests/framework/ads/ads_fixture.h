#pragma once
// An ads manager over the local ad network in a bare engine, driven frame by frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "framework/ads/ads_manager.h"
#include "framework/ads/mediation_ads_adapter.h"
#include "framework/analytics/tracking_manager.h"
#include "framework/cloud/cloud_service_instance.h"
#include "framework/core/call_record.h"
#include "framework/core/player_prefs.h"
#include "framework/core/utility.h"
#include "framework/support/fake_attribution.h"
#include "framework/support/fake_cloud.h"
#include "platform/ads/local_mediation_sdk.h"

namespace ads_test {

using Orvane::Ads::AdsLoadState;
using Orvane::Ads::AdsManager;
using Orvane::Ads::AdsType;
using Orvane::Ads::BaseAdapterConfig;

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr const char* kRewarded = "rw-1";
inline constexpr const char* kInterstitial = "in-1";
inline constexpr const char* kBanner = "bn-1";

inline BaseAdapterConfig OneOfEach(bool loadMultipleAds = true) {
    BaseAdapterConfig c;
    BaseAdapterConfig::PlatformConfig p;
    p.LoadMultipleAds = loadMultipleAds;
    p.RewardedVideoId = kRewarded;
    p.InterstitialId = kInterstitial;
    p.BannerlId = kBanner;
    p.MediationSDKKey = "test-key";
    c.Android = p;
    return c;
}

class AdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Orvane::Utility::Reset();
        eng::Random::global().seed(7);
        startTracking();
        since = Orvane::CallRecord::global().nextSeq();
    }
    void TearDown() override {
        Orvane::Utility::Reset();
        Orvane::CloudService::CloudServiceInstance::Reset();
        Orvane::PlayerPrefs::SetStore(nullptr);
    }
    // A tracking manager that knows its identifiers, so the ads' events are delivered
    // (and recorded) at once.
    void startTracking() {
        Orvane::PlayerPrefs::SetStore(&prefs);
        eng::SceneRegistry::global().add("AdsTracking", 2, [](eng::Scene& s) {
            s.create("TrackingManager")->add<Orvane::Analytics::TrackingManager>();
        });
        engine.scenes().loadImmediate("AdsTracking");
        for (int i = 0; i < 20 && !Orvane::Analytics::TrackingManager::Find()->IsTrackingReady; ++i) {
            cloud.deliver();
            frame();
        }
        ASSERT_TRUE(Orvane::Analytics::TrackingManager::Find()->IsTrackingReady);
    }

    // Makes the network and loads a scene holding the manager; it starts on the first frame.
    AdsManager& start() {
        sdk = std::make_unique<platform::ads::LocalMediationSdk>(engine, network);
        eng::SceneRegistry::global().add("AdsTest", 1, [this](eng::Scene& s) {
            AdsManager* m = s.create("AdsManager")->add<AdsManager>();
            m->CurrentConfig = config;
            m->_UseInterstitialForRewardAd = interstitialForReward;
            if (beforeStart) beforeStart(*m);
        });
        engine.scenes().setResident(engine.scenes().loadImmediate("AdsTest"));
        ads = AdsManager::Find();
        return *ads;
    }
    void frame(double dt = kFrame) { engine.tick(dt); }
    void seconds(double s, double dt = kFrame) {
        const int n = static_cast<int>(s / dt + 0.5);
        for (int i = 0; i < n; ++i)
            frame(dt);
    }
    // Frames until p holds (checked before each); false when s seconds passed first.
    bool until(const std::function<bool()>& p, double s, double dt = kFrame) {
        const double end = now() + s;
        while (!p()) {
            if (now() >= end) return false;
            frame(dt);
        }
        return true;
    }
    double now() const { return engine.time().unscaledTime; }
    Orvane::Ads::MediationAdsAdapter& adapter() { return *ads->Adapter(); }
    AdsLoadState loadState(AdsType t) { return adapter().GetCurrentAdsLoadState(t); }
    // Until the rewarded and interstitial units are loaded and offered (and the banner loaded).
    void untilReady() {
        ASSERT_TRUE(until(
            [&] {
                return ads->Adapter() && ads->IsRewardAvailable("", "", true) &&
                       ads->IsInterstitialAvailabie("") && loadState(AdsType::Banner) == AdsLoadState::Loaded;
            },
            10));
    }
    std::vector<Orvane::RecordedCall> calls(const std::string& name) const {
        std::vector<Orvane::RecordedCall> out;
        // The identifiers the tracking manager adds on delivery are its own concern.
        for (auto c : Orvane::CallRecord::global().since(since))
            if (c.name == name) {
                c.params.erase("af_firebase_id");
                c.params.erase("appsflyer_id");
                out.push_back(c);
            }
        return out;
    }

    BaseAdapterConfig config = OneOfEach();
    platform::ads::LocalAdNetworkDef network;
    bool interstitialForReward = false;
    std::function<void(AdsManager&)> beforeStart;
    uint64_t since = 0;
    eng::Prefs prefs{":memory:"};
    testing_support::FakeCloud cloud;
    testing_support::FakeAttribution attribution;
    eng::Engine engine;
    std::unique_ptr<platform::ads::LocalMediationSdk> sdk; // after the engine: goes first
    AdsManager* ads = nullptr;
};

// Records what a show callback received.
struct Results {
    std::vector<bool> got;
    std::vector<double> at;
    const eng::Engine* engine = nullptr;
    std::function<void(bool)> callback() {
        return [this](bool r) {
            got.push_back(r);
            at.push_back(engine ? engine->time().unscaledTime : 0);
        };
    }
};

} // namespace ads_test

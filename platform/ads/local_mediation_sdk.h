#pragma once
// The desktop stand-in of the ad-mediation SDK, behaving like a test network. Each load
// answers after loadSeconds of real time and fills with the chance fillRate (a failure
// carries errorCode's name). A shown ad is a full-screen test ad over everything with a
// countdown and a close button; it goes up at once and reports displayed on the next frame
// (or, by chance, a display failure instead, or nothing at all so the caller's time-out can
// be played), pays a test
// revenue, and closes itself when the countdown ends (autoClose). A rewarded ad sends the
// reward notice when its countdown ends, rewardDelay seconds later when set (then after
// the ad has closed). A banner is a strip at the bottom of the screen (top for the top
// positions), one banner height = screen width / 6.4.
//
// Hooks itself into the engine's frame (real time, so a paused game does not stop an ad)
// until destroyed; destroy it before the engine. Chances draw from eng::Random::global(),
// and only when they lie strictly between 0 and 1.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/settings.h"
#include "platform/ads/mediation_sdk.h"

namespace platform::ads {

class TestAdView;
class TestBannerView;

struct LocalAdNetworkDef {
    float initSeconds = 0; // real s from initialize to the initialised notice
    float loadSeconds = 1; // real s from a load request to its result
    float fillRate = 1;    // 0..1, chance a load succeeds
    ErrorCode errorCode = ErrorCode::NoFill;
    std::string failingUnits;      // ';'-separated unit ids that never fill
    float displayFailRate = 0;     // 0..1, chance a show reports a display failure
    float neverDisplayRate = 0;    // 0..1, chance a show never displays nor fails
    float interstitialSeconds = 3; // real s of an interstitial's countdown
    float rewardedSeconds = 3;     // real s a rewarded ad must run to pay
    bool autoClose = true;         // the ad closes itself when its countdown ends
    float rewardDelay = 0;         // real s after the countdown before the reward notice
    double revenue = 0.002;        // USD per impression
    std::string networkName = "LocalTestNetwork";

    // The "ads_local_*" settings (out-of-range values are reported and clamped).
    static void RegisterSettings(eng::Settings& settings);
    static LocalAdNetworkDef FromSettings(const eng::Settings& settings);
};

// What is on screen (or was asked to be), for tests and the driver.
struct TestAdState {
    std::string unitId;
    AdFormat format = AdFormat::Interstitial;
    bool displayed = false; // on screen; false while the show is pending or never displays
    bool neverDisplays = false;
    double timeLeft = 0; // real s of countdown left
    bool rewardSent = false;
};

class LocalMediationSdk final : public MediationSdk, public eng::EngineSystem {
  public:
    static constexpr float kBannerRatio = 6.4f; // width over height (320 x 50)

    LocalMediationSdk(eng::Engine& engine, LocalAdNetworkDef def = {});
    ~LocalMediationSdk() override;

    LocalAdNetworkDef def; // may be changed at any time; takes effect at the next request

    // --- MediationSdk
    void setListener(MediationListener* listener) override { listener_ = listener; }
    void setSdkKey(const std::string& key) override { keySet_ = !key.empty(); }
    void initialize() override;
    void setMuted(bool muted) override { muted_ = muted; }
    void setUserId(const std::string& userId) override { userId_ = userId; }
    void loadInterstitial(const std::string& unitId) override { load(unitId, AdFormat::Interstitial); }
    void loadRewardedAd(const std::string& unitId) override { load(unitId, AdFormat::Rewarded); }
    void createBanner(const std::string& unitId, BannerSdkPosition position) override;
    void showBanner(const std::string& unitId) override;
    void hideBanner(const std::string& unitId) override;
    void showInterstitial(const std::string& unitId) override { show(unitId, AdFormat::Interstitial); }
    void showRewardedAd(const std::string& unitId) override { show(unitId, AdFormat::Rewarded); }
    bool isInterstitialReady(const std::string& unitId) const override {
        return ready(unitId, AdFormat::Interstitial);
    }
    bool isRewardedAdReady(const std::string& unitId) const override {
        return ready(unitId, AdFormat::Rewarded);
    }

    // --- what a player does
    // Presses the test ad's close button (a rewarded ad closed before its countdown ends pays nothing).
    bool closeAd();
    // Taps the test ad itself / the banner.
    bool clickAd();
    bool clickBanner();

    // --- what tests and the driver look at
    const TestAdState* testAd() const { return shown_ ? &shown_->state : nullptr; }
    bool bannerShown() const; // a loaded banner is on screen
    bool initialized() const { return initialized_; }
    bool muted() const { return muted_; }
    bool keySet() const { return keySet_; }
    const std::string& userId() const { return userId_; }
    // Loads asked for, in all / of one unit.
    int loadRequests() const { return loadRequests_; }
    int loadRequests(const std::string& unitId) const;

    void update() override;

  private:
    enum class UnitState { Idle, Loading, Ready, Shown };
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        UnitState state = UnitState::Idle;
        double readyAt = 0; // real time of the load's answer
        BannerSdkPosition position = BannerSdkPosition::BottomCenter;
        bool bannerVisible = false;
        int loads = 0;
    };
    enum class Outcome { Display, Fail, Never };
    struct Shown {
        TestAdState state;
        Outcome outcome = Outcome::Display;
        bool displayNoticeDue = false;
        eng::Ref<TestAdView> view;
    };

    void load(const std::string& unitId, AdFormat format);
    void show(const std::string& unitId, AdFormat format);
    bool ready(const std::string& unitId, AdFormat format) const;
    bool chance(float rate) const;
    bool fills(const std::string& unitId) const;
    double now() const { return engine_.time().unscaledTime; }
    void finishLoads();
    void advanceShown();
    void putUp(Shown& s);
    void sendDisplayed(Shown& s);
    void close(bool byPlayer);
    void refreshBanner();
    eng::Scene* viewScene() const;

    eng::Engine& engine_;
    MediationListener* listener_ = nullptr;
    bool keySet_ = false;
    bool initPending_ = false;
    bool initialized_ = false;
    double initAt_ = 0;
    bool muted_ = false;
    std::string userId_;
    int loadRequests_ = 0;
    std::map<std::string, Unit> units_;
    std::vector<std::pair<std::string, Unit*>> due_; // reused each frame
    std::optional<Shown> shown_;
    std::vector<std::pair<AdFormat, std::string>> pendingFailures_, failing_; // shows refused while one is up
    std::string pendingRewardUnit_; // a reward notice due after the ad closed
    double pendingRewardAt_ = -1;
    std::string bannerUnit_; // the unit of the banner on screen, "" for none
    eng::Ref<TestBannerView> bannerView_;
};

} // namespace platform::ads

#pragma once
// The ad-mediation SDK as the game sees it: set a key, initialise, load and show
// interstitials and rewarded ads, banners, readiness queries, and the notices the SDK
// raises on the main thread (loaded, failed, displayed, hidden, clicked, reward, revenue).
// One implementation per platform; LocalMediationSdk is the desktop stand-in.
#include <string>
#include <string_view>

#include "engine/core/lifetime.h"

namespace platform::ads {

enum class AdFormat { Banner, Interstitial, Rewarded };

// The SDK's nine banner anchors.
enum class BannerSdkPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// Why a load or a display failed; notices carry the name.
enum class ErrorCode {
    Unspecified,
    NoFill,
    NetworkError,
    NetworkTimeout,
    AdLoadFailed,
    AdNotReady,
    DisplayFailed
};
const char* ErrorCodeName(ErrorCode code);
// Unknown names give NoFill (the common failure of a test network).
ErrorCode ParseErrorCode(std::string_view name, bool* known = nullptr);

struct AdInfo {
    std::string unitId;
    std::string networkName;
    double revenue = 0; // USD for this impression
};

// Receives the SDK's notices. Every method has a do-nothing default.
class MediationListener {
  public:
    virtual ~MediationListener() = default;
    virtual void onSdkInitialized() {}
    virtual void onAdLoaded(AdFormat, const std::string& /*unitId*/) {}
    virtual void onAdLoadFailed(AdFormat, const std::string& /*unitId*/, ErrorCode) {}
    virtual void onAdDisplayed(AdFormat, const std::string& /*unitId*/) {}
    virtual void onAdDisplayFailed(AdFormat, const std::string& /*unitId*/, ErrorCode) {}
    virtual void onAdHidden(AdFormat, const std::string& /*unitId*/) {}
    virtual void onAdClicked(AdFormat, const std::string& /*unitId*/) {}
    virtual void onAdRevenuePaid(AdFormat, const AdInfo&) {}
    virtual void onRewardReceived(const std::string& /*unitId*/) {}
};

class MediationSdk : public eng::Lifetime {
  public:
    ~MediationSdk() override;

    // The SDK of this run (the last one made and not yet destroyed), or null.
    static MediationSdk* current();

    // One listener; null detaches.
    virtual void setListener(MediationListener* listener) = 0;
    virtual void setSdkKey(const std::string& key) = 0;
    // onSdkInitialized follows later.
    virtual void initialize() = 0;
    virtual void setMuted(bool muted) = 0;
    virtual void setUserId(const std::string& userId) = 0;

    virtual void loadInterstitial(const std::string& unitId) = 0;
    virtual void loadRewardedAd(const std::string& unitId) = 0;
    // Makes (or remakes) the banner and loads it; it shows only after showBanner.
    virtual void createBanner(const std::string& unitId, BannerSdkPosition position) = 0;
    virtual void showBanner(const std::string& unitId) = 0;
    virtual void hideBanner(const std::string& unitId) = 0;

    virtual void showInterstitial(const std::string& unitId) = 0;
    virtual void showRewardedAd(const std::string& unitId) = 0;
    virtual bool isInterstitialReady(const std::string& unitId) const = 0;
    virtual bool isRewardedAdReady(const std::string& unitId) const = 0;

  protected:
    MediationSdk();
};

} // namespace platform::ads

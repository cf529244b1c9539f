#pragma once
// Fetches and activates remote values at most every twelve hours and hands the
// framework's keys to the ads manager, the tracking manager and the cross-promotion
// manager. Only values the server
// sent are applied; a key it did not send leaves the current setting alone.
//
// Cycle: the SDK ready -> defaults set -> fetch (at start, and on each resume when the
// cooldown allows) -> by the fetch status:
//   success             activate; then UpdateGameParams in a later frame; next fetch 12 h on
//   failure, throttled  "REMOTE_CONFIG_FAIL"; next fetch at the server's throttle end
//   failure, error      "REMOTE_CONFIG_FAIL"; next fetch 5 min on
//   failure, invalid    "REMOTE_CONFIG_FAIL"; the cooldown is left as it was
//   pending             next fetch 12 h 5 min on
// Times are seconds on the framework clock (Utility::GetCurrentTimeSecond).
#include <map>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "framework/cloud/remote_config_data_helper.h"
#include "framework/core/singleton.h"

namespace Orvane::CloudService {

class RemoteConfigService : public eng::Component, public SingletonMono<RemoteConfigService> {
  public:
    static constexpr const char* kSingletonName = "RemoteConfigService";
    static constexpr const char* AF_CUSTOM_EVENT = "af_custom_event_v2";
    static constexpr const char* ADS_INTERSTITIAL_FOR_REWARD = "ads_interstitial_for_reward";
    static constexpr const char* ADS_DOWNLOAD_TIMEOUT = "ads_download_timeout";
    static constexpr const char* ACROSS_PROMO = "across_promo";
    static constexpr double LoadSuccessCooldownTime = 43200; // seconds
    static constexpr double kErrorRetryDelay = 300;          // seconds

    RemoteConfigService() = default;
    RemoteConfigService(const RemoteConfigService& o) : eng::Component(o) {}
    std::unique_ptr<eng::Component> clone() const override {
        return std::make_unique<RemoteConfigService>(*this);
    }

    bool mInited = false;      // defaults handed to the SDK
    bool mIsLoading = false;   // a fetch is running
    bool mLoadSuccess = false; // at least one activation succeeded
    double mLastLoadTime = -999999999;

    // The value of key when the server sent it; nullopt otherwise (also before any fetch).
    std::optional<RemoteConfigDataHelper> GetValue(const std::string& key) const;

    void Init();
    // Starts a fetch unless one runs, the defaults are not set yet, or the cooldown holds.
    void FetchDataAsync();

    virtual void SetupDefaultConfig(std::map<std::string, std::string> defaults);
    // The fetched values were activated: apply the framework's keys.
    virtual void UpdateGameParams();
    // Resuming (paused false) fetches when the cooldown allows.
    virtual void OnApplicationPause(bool paused);

  protected:
    void onStart() override;
    void onDestroy() override;

  private:
    void FetchComplete();
    void ReportFailure(const char* reason);

    int pauseListener_ = 0;
};

} // namespace Orvane::CloudService

#pragma once
// The analytics sink of limited events: the attribution SDK, on a child object of the
// tracking manager. It starts only with both a developer key and an application id, but
// forwards events to the SDK either way, every value as text. It keeps the last install
// conversion data in the preferences.
#include <string>

#include "engine/core/object.h"
#include "framework/analytics/i_analytic.h"
#include "platform/attribution/attribution_sdk.h"

namespace Orvane::Analytics {

class AttributionAnalytics : public eng::Component, public IAnalytic, public platform::ConversionListener {
  public:
    static constexpr const char* kConversionDataKey = "AF_CONVERSION_DATA";

    AttributionAnalytics() = default;
    AttributionAnalytics(const AttributionAnalytics& o) : eng::Component(o) {}
    std::unique_ptr<eng::Component> clone() const override {
        return std::make_unique<AttributionAnalytics>(*this);
    }

    bool InitSuccess() const override { return initSuccess_; }
    void SetInitSuccess(bool value) override { initSuccess_ = value; }
    // args[0]: the developer key (a secret: never logged), args[1]: the application id.
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(const std::string& eventName) override;
    void TrackEvent(const std::string& eventName, const EventParams& parameters) override;
    void ApplicationOnPause(bool) override {}

    // The SDK's device identifier once started; empty before.
    std::string UDID() const;
    // The last conversion data received on this install; "" when none.
    static std::string GetConversionData();
    // Store links are not generated on this platform.
    void GenerateLink() {}

    void onConversionDataSuccess(const std::string& data) override;
    void onConversionDataFail(const std::string&) override {}
    void onAppOpenAttribution(const std::string&) override {}
    void onAppOpenAttributionFailure(const std::string&) override {}
    void onStoreLinkGenerated(const std::string& url) override;

  protected:
    void onDestroy() override;

  private:
    bool initSuccess_ = false;
    platform::AttributionSdk* sdk_ = nullptr; // the SDK this sink was started with
};

} // namespace Orvane::Analytics

#pragma once
// The analytics sink of ordinary events: the cloud-services SDK's app analytics. It
// identifies the user by the device identifier once the SDK is ready; events that come
// while there is no SDK instance are dropped. Values go as text (strings, booleans),
// doubles (floats) or longs (whole numbers).
#include <memory>
#include <string>

#include "framework/analytics/i_analytic.h"

namespace Orvane::Analytics {

class ServiceAnalytics : public IAnalytic {
  public:
    ServiceAnalytics() = default;
    ~ServiceAnalytics() override { *alive_ = false; }
    ServiceAnalytics(const ServiceAnalytics&) = delete;
    ServiceAnalytics& operator=(const ServiceAnalytics&) = delete;

    bool InitSuccess() const override { return initSuccess_; }
    void SetInitSuccess(bool value) override { initSuccess_ = value; }
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(const std::string& eventName) override;
    void TrackEvent(const std::string& eventName, const EventParams& parameters) override;
    void ApplicationOnPause(bool) override {}

    std::string mUDID;

  private:
    bool initSuccess_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // for the start-up callback
};

} // namespace Orvane::Analytics

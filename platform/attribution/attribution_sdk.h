#pragma once
// What the game expects of the phone's attribution SDK: initialise with a developer key,
// an application id and a listener for conversion data, start, the device identifier,
// events with text values, and cross-promotion impressions and store links.
// LocalAttribution is the desktop implementation.
#include <string>
#include <utility>
#include <vector>

namespace platform {

using AttributionValues = std::vector<std::pair<std::string, std::string>>;

// Notices about install attribution; they arrive on the main thread.
class ConversionListener {
  public:
    virtual ~ConversionListener() = default;
    virtual void onConversionDataSuccess(const std::string& data) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& data) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
    virtual void onStoreLinkGenerated(const std::string& url) = 0;
};

class AttributionSdk {
  public:
    virtual ~AttributionSdk() = default;
    // The key is a secret: implementations never log or store it.
    virtual void init(const std::string& devKey, const std::string& appId, ConversionListener* listener) = 0;
    virtual void start() = 0;
    virtual std::string deviceId() = 0;
    virtual void sendEvent(const std::string& name, const AttributionValues& values) = 0;
    // Cross-promotion of another app (its store identifier): one was shown; one was
    // tapped, which the SDK attributes and answers by opening the app's store page.
    virtual void recordCrossPromoteImpression(const std::string& promotedAppId,
                                              const AttributionValues& values) = 0;
    virtual void attributeAndOpenStore(const std::string& promotedAppId, const AttributionValues& values) = 0;
    // The listener is going away: no notice may reach it after this.
    virtual void forgetListener(const ConversionListener* listener) = 0;
};

// The SDK of this run (null when there is none); the app installs it at start-up.
AttributionSdk* attributionSdk();
void setAttributionSdk(AttributionSdk* sdk);

} // namespace platform

#pragma once
// The tracking-consent prompt's configuration records. The prompt does not exist on this
// platform, so they are data only: the prompt texts by language, the wait for attribution,
// and the application ids per package.
#include <map>
#include <string>
#include <vector>

namespace Orvane::CloudService {

class iOSATTConfig {
  public:
    bool consentFlowEnabled = false;
    int AttributionWaitTime = 180; // seconds
    static inline bool isChecked = false;

    // Language -> prompt text, made on first use.
    static const std::map<std::string, std::string>& ATTUsageDescription();
    // Marks the check done; the platform never reports itself ready for the prompt here.
    static bool IsOSReady();

  private:
    static inline bool isOSready_ = false;
};

struct iOSAppIdData {
    std::string packageId;
    int appId = 0;

    iOSAppIdData() = default;
    iOSAppIdData(std::string package, int id) : packageId(std::move(package)), appId(id) {}
};

// The appId of the entry for packageId; 0 when there is none.
int GetiOSAppId(const std::vector<iOSAppIdData>& apps, const std::string& packageId);

} // namespace Orvane::CloudService

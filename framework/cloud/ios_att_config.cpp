/*
 * Supplies the consent prompt texts, the readiness answer and the lookup of an application id by
 * package.
 */
#include "framework/cloud/ios_att_config.h"

namespace Orvane::CloudService {

const std::map<std::string, std::string>& iOSATTConfig::ATTUsageDescription() {
    static const std::map<std::string, std::string> texts = {
        {"en", "Pressing \"Allow\" uses device info for more relevant ad content"},
        {"zh-Hans", "按“允许”使用设备信息获取更相关的广告内容"},
    };
    return texts;
}

bool iOSATTConfig::IsOSReady() {
    isChecked = true;
    return isOSready_;
}

// Entries are compared in order and the first match wins, so a later duplicate of a package is
// ignored.
int GetiOSAppId(const std::vector<iOSAppIdData>& apps, const std::string& packageId) {
    for (const iOSAppIdData& a : apps)
        if (a.packageId == packageId) return a.appId;
    return 0;
}

} // namespace Orvane::CloudService

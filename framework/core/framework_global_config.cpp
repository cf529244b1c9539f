/*
 * Marks the device as a tester by substring match: the entry "168.1." matches 192.168.1.20.
 */
#include "framework/core/framework_global_config.h"

#include "framework/core/utility.h"

namespace Orvane {

void FrameworkGlobalConfig::CheckTester() {
    // An empty list leaves the check open, so addresses set later are still compared.
    if (_IsTesterChecked || _TesterLocalAddress.empty()) return;
    CheckTester(Utility::GetLocalIPAddress());
}

void FrameworkGlobalConfig::CheckTester(const std::string& localAddress) {
    if (_IsTesterChecked || _TesterLocalAddress.empty()) return;
    for (const std::string& entry : _TesterLocalAddress)
        if (!entry.empty() && localAddress.find(entry) != std::string::npos) IsTester = true;
    _IsTesterChecked = true;
}

} // namespace Orvane

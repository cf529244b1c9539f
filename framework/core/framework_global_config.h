#pragma once
// The framework configuration's tester detection: a device whose local IPv4 address
// contains one of the authored tester addresses counts as a tester. Checked once, when the
// ads and tracking managers start; nothing in this game reads the answer.
#include <string>
#include <vector>

namespace Orvane {

class FrameworkGlobalConfig {
  public:
    static inline std::vector<std::string> _TesterLocalAddress; // authored; empty: no check
    static inline bool IsTester = false;
    static inline bool _IsTesterChecked = false;

    // localAddress: the address to compare (the host's first IPv4 address by default).
    static void CheckTester();
    static void CheckTester(const std::string& localAddress);
};

} // namespace Orvane

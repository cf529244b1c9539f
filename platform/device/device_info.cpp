/*
 * Supplies the device and build texts; the model joins the system name and machine type that
 * uname() reports.
 */
#include "platform/device/device_info.h"

#include <sys/utsname.h>

#include <fmt/format.h>

namespace platform::DeviceInfo {

std::string Model() {
    utsname u{};
    if (uname(&u) != 0) return "Unknown device";
    return fmt::format("{} {}", u.sysname, u.machine);
}

std::string ApplicationVersion() {
    return QUORREL_VERSION;
}

std::string ProductName() {
    return "Quorrel 3D";
}

} // namespace platform::DeviceInfo

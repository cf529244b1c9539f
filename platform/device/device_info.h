#pragma once
// What the game may say about the device and the build it runs (the feedback mail's
// footer): the device model and the application's version and name.
#include <string>

namespace platform::DeviceInfo {

// "Linux x86_64" and the like; "Unknown device" when the system does not say.
std::string Model();
std::string ApplicationVersion();
std::string ProductName();

} // namespace platform::DeviceInfo

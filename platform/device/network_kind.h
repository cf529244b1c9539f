#pragma once
// What kind of network the device is on, as the phone's reachability reports it: none,
// mobile data (cellular) or a local-area network (Wi-Fi). The desktop stand-in reads the
// setting "network_kind" ("wifi", "cellular" or "none"; "wifi" by default); the driver
// and tests change it at run time. Main thread only.
#include <optional>
#include <string_view>

#include "engine/core/settings.h"

namespace platform {

enum class NetworkKind { None, Cellular, Wifi };

class DeviceNetwork {
  public:
    static constexpr const char* kSetting = "network_kind";

    static void RegisterSettings(eng::Settings& settings);
    // Takes the kind from the setting; an unknown value is logged and read as Wi-Fi.
    static void LoadFromSettings(const eng::Settings& settings);

    static NetworkKind Kind();
    static void SetKind(NetworkKind kind);

    static std::optional<NetworkKind> Parse(std::string_view text);
    static const char* ToString(NetworkKind kind);
};

} // namespace platform

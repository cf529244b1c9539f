/*
 * Keeps one process-wide network kind, Wi-Fi until something sets it, and converts it to and from
 * the setting's text. LoadFromSettings() stores its result through SetKind(), so loading again
 * overwrites a kind that was set at run time.
 */
#include "platform/device/network_kind.h"

#include "engine/core/log.h"

namespace platform {
namespace {

NetworkKind& current() {
    static NetworkKind kind = NetworkKind::Wifi;
    return kind;
}

} // namespace

void DeviceNetwork::RegisterSettings(eng::Settings& settings) {
    settings.setDefault(kSetting, ToString(NetworkKind::Wifi));
}

void DeviceNetwork::LoadFromSettings(const eng::Settings& settings) {
    const std::string text = settings.getString(kSetting, ToString(NetworkKind::Wifi));
    const std::optional<NetworkKind> kind = Parse(text);
    if (!kind) eng::log::warn("Setting {}: '{}' is not wifi, cellular or none; using wifi", kSetting, text);
    SetKind(kind.value_or(NetworkKind::Wifi));
}

NetworkKind DeviceNetwork::Kind() {
    return current();
}

void DeviceNetwork::SetKind(NetworkKind kind) {
    current() = kind;
}

// Compares against ToString(), so both directions share one spelling. The match is exact: "WiFi"
// or "wifi " gives nullopt.
std::optional<NetworkKind> DeviceNetwork::Parse(std::string_view text) {
    for (NetworkKind k : {NetworkKind::None, NetworkKind::Cellular, NetworkKind::Wifi})
        if (text == ToString(k)) return k;
    return std::nullopt;
}

const char* DeviceNetwork::ToString(NetworkKind kind) {
    switch (kind) {
    case NetworkKind::None:
        return "none";
    case NetworkKind::Cellular:
        return "cellular";
    case NetworkKind::Wifi:
        return "wifi";
    }
    return "none";
}

} // namespace platform

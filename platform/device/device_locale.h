#pragma once
// The device's language and region. A phone reports them from its settings; here they
// come from the environment's locale (LC_ALL, then LC_MESSAGES, then LANG: "zh_TW.UTF-8").
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The engine's system-language codes that the framework compares against.
enum class SystemLanguage : int {
    Chinese = 6,
    English = 10,
    French = 14,
    German = 15,
    Japanese = 22,
    Korean = 23,
    Portuguese = 28,
    Russian = 30,
    Spanish = 34,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

struct DeviceLocale {
    SystemLanguage language = SystemLanguage::Unknown;
    std::optional<std::string> region; // lower-case two-letter code; nullopt when none is given
};

// Parses a POSIX locale name ("zh_CN.UTF-8@x", "en", "C").
DeviceLocale ParseLocale(std::string_view name);
// The locale of this process's environment.
DeviceLocale CurrentLocale();

} // namespace platform

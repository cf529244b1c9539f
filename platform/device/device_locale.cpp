/*
 * Turns a locale name into one of the engine's language codes and an optional region.
 * CurrentLocale() picks the name from the environment, ParseLocale() splits it, and languageOf()
 * maps the lowercased parts. A language it does not know gives Unknown, not a failure.
 */
#include "platform/device/device_locale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

SystemLanguage languageOf(const std::string& lang, const std::optional<std::string>& region) {
    struct Entry {
        const char* code;
        SystemLanguage language;
    };
    static const Entry table[] = {
        {"en", SystemLanguage::English},  {"fr", SystemLanguage::French},  {"de", SystemLanguage::German},
        {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean},  {"pt", SystemLanguage::Portuguese},
        {"ru", SystemLanguage::Russian},  {"es", SystemLanguage::Spanish}, {"vi", SystemLanguage::Vietnamese},
    };
    // Only Chinese depends on the region: zh_HK gives ChineseTraditional, zh_SG ChineseSimplified,
    // and zh alone plain Chinese.
    if (lang == "zh") {
        if (region == "tw" || region == "hk" || region == "mo") return SystemLanguage::ChineseTraditional;
        if (region == "cn" || region == "sg") return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    for (const Entry& e : table)
        if (lang == e.code) return e.language;
    return SystemLanguage::Unknown;
}

} // namespace

DeviceLocale ParseLocale(std::string_view name) {
    // Drops the encoding and modifier, so "zh_TW.UTF-8" becomes "zh_TW". With neither present,
    // npos keeps the whole name.
    name = name.substr(0, name.find_first_of(".@"));
    DeviceLocale out;
    const size_t sep = name.find_first_of("_-");
    const std::string lang = lower(name.substr(0, sep));
    if (sep != std::string_view::npos) {
        // Everything after the first separator counts as the region, so "zh-Hant-TW" gives
        // "hant-tw", which fails the two-letter test and leaves the region unset.
        const std::string region = lower(name.substr(sep + 1));
        if (region.size() == 2 && std::isalpha(static_cast<unsigned char>(region[0])) &&
            std::isalpha(static_cast<unsigned char>(region[1])))
            out.region = region;
    }
    out.language = languageOf(lang, out.region);
    return out;
}

DeviceLocale CurrentLocale() {
    // A variable that is set but empty is skipped, and the next one is tried.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return ParseLocale(v);
    return {};
}

} // namespace platform

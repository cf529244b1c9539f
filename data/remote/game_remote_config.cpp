/*
 * Keeps five remote settings in static fields, shared by all instances, and mirrors them in the
 * record store. LoadSave fills the fields from the store at set-up, and activated values later
 * pass as text through the static UpdateGameParams, which updates field and store together.
 * Without a store the two overrides leave the fields alone and only run the base service's part.
 */
#include "data/remote/game_remote_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "data/tables/text.h"
#include "engine/core/log.h"

namespace {

// The remote service's boolean texts.
std::optional<bool> parseBool(std::string_view text) {
    // Spaces and case do not matter, so " TRUE " gives true. A text outside the two lists, such as
    // "2", gives nullopt rather than false, which lets updateBool keep the old value.
    std::string t(TrimSpace(text));
    // The character goes in as unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
    if (t == "false" || t == "0" || t == "no" || t == "off") return false;
    return std::nullopt;
}

std::optional<double> parseDouble(std::string_view text) {
    text = TrimSpace(text);
    // std::from_chars does not accept a leading plus, so "+5" would fail without this.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12abc" is refused. from_chars also reads "inf" and
    // "nan", which the isfinite check turns away.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Truncated toward zero and held inside int32 (a huge remote value must not overflow).
int truncateToInt(double v) {
    // Both int limits are exact as doubles, so the cast stays in range: 2.7 gives 2, -2.7 gives -2
    // and 3e9 gives 2147483647. NaN would pass through clamp, but parseDouble has already refused
    // it.
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(v), lo, hi));
}

const std::string* find(const std::map<std::string, std::string>& fetched, const char* key) {
    auto it = fetched.find(key);
    return it == fetched.end() ? nullptr : &it->second;
}

void updateBool(const std::map<std::string, std::string>& fetched, RecordStore& store, const char* key,
                bool& field) {
    const std::string* text = find(fetched, key);
    if (!text) return;
    const std::optional<bool> v = parseBool(*text);
    if (!v) {
        eng::log::warn("Remote value {} = \"{}\" is not a boolean; {} is kept", key, *text, field);
        return;
    }
    field = *v;
    store.setInt(key, *v ? 1 : 0);
}

} // namespace

void GameRemoteConfig::LoadSave(RecordStore& store) {
    NoMenu = store.getInt(MODE_NO_MENU, 1) > 0;
    UseInterAds = store.getInt(USE_INTER_ADS, 1) > 0;
    ShowRatePopup = store.getInt(SHOW_RATE_POPUP, 1) > 0;
    ModeSort = store.getString(MODE_SORT, "");
    BackToMain = store.getInt(BACK_TO_MAIN, 1);
}

void GameRemoteConfig::UpdateGameParams(const std::map<std::string, std::string>& fetched,
                                        RecordStore& store) {
    updateBool(fetched, store, MODE_NO_MENU, NoMenu);
    updateBool(fetched, store, USE_INTER_ADS, UseInterAds);
    updateBool(fetched, store, SHOW_RATE_POPUP, ShowRatePopup);
    // Taken as it comes, without a check; an empty text also replaces the saved order.
    if (const std::string* text = find(fetched, MODE_SORT)) {
        ModeSort = *text;
        store.setString(MODE_SORT, *text);
    }
    if (const std::string* text = find(fetched, BACK_TO_MAIN)) {
        if (const std::optional<double> v = parseDouble(*text)) {
            // The field keeps the fraction until the next LoadSave: 2.7 is used as 2.7 now and
            // comes back from the store as 2.
            BackToMain = *v;
            store.setInt(BACK_TO_MAIN, truncateToInt(*v));
        } else {
            eng::log::warn("Remote value {} = \"{}\" is not a number; {} is kept", BACK_TO_MAIN, *text,
                           BackToMain);
        }
    }
}

void GameRemoteConfig::ResetToDefaults() {
    NoMenu = UseInterAds = ShowRatePopup = true;
    ModeSort.clear();
    BackToMain = 1;
}

void GameRemoteConfig::SetupDefaultConfig(std::map<std::string, std::string> defaults) {
    if (store_) LoadSave(*store_);
    RemoteConfigService::SetupDefaultConfig(std::move(defaults));
}

void GameRemoteConfig::UpdateGameParams() {
    RemoteConfigService::UpdateGameParams();
    std::map<std::string, std::string> fetched;
    // Keys without a value are left out of the map, so their fields and stored values stay
    // unchanged.
    for (const char* key : {MODE_NO_MENU, USE_INTER_ADS, SHOW_RATE_POPUP, MODE_SORT, BACK_TO_MAIN})
        if (auto v = GetValue(key)) fetched[key] = v->GetStringValue();
    if (store_) UpdateGameParams(fetched, *store_);
}

// The local ad network's behaviour as settings ("ads_local_*").
#include <algorithm>

#include "engine/core/log.h"
#include "platform/ads/local_mediation_sdk.h"

namespace platform::ads {
namespace {

// Shared by registering and reading, so the two cannot drift apart in spelling.
constexpr const char* kInitSeconds = "ads_local_init_seconds";
constexpr const char* kLoadSeconds = "ads_local_load_seconds";
constexpr const char* kFillRate = "ads_local_fill_rate";
constexpr const char* kErrorCode = "ads_local_error_code";
constexpr const char* kFailingUnits = "ads_local_failing_units";
constexpr const char* kDisplayFailRate = "ads_local_display_fail_rate";
constexpr const char* kNeverDisplayRate = "ads_local_never_display_rate";
constexpr const char* kInterstitialSeconds = "ads_local_interstitial_seconds";
constexpr const char* kRewardedSeconds = "ads_local_reward_seconds";
constexpr const char* kAutoClose = "ads_local_auto_close";
constexpr const char* kRewardDelay = "ads_local_reward_delay";
constexpr const char* kRevenue = "ads_local_revenue";
constexpr const char* kNetworkName = "ads_local_network_name";

// Reads a number and forces it into lo..hi, both ends included, with a warning when it had to
// change it. With 0..1, a rate of 1.5 becomes 1 and -0.2 becomes 0. NaN fails each comparison,
// which is why a third branch is needed.
float clamped(const eng::Settings& s, const char* key, float fallback, float lo, float hi) {
    const float v = s.getFloat(key, fallback);
    if (v >= lo && v <= hi) return v;
    const float c = v < lo ? lo : v > hi ? hi : fallback; // NaN takes the default
    eng::log::warn("Setting {} = {} is outside {}..{}; using {}", key, v, lo, hi, c);
    return c;
}

} // namespace

void LocalAdNetworkDef::RegisterSettings(eng::Settings& settings) {
    // A default-constructed def supplies the values, so the struct's member initialisers stay the
    // one place where defaults are set.
    const LocalAdNetworkDef d;
    settings.setDefault(kInitSeconds, d.initSeconds);
    settings.setDefault(kLoadSeconds, d.loadSeconds);
    settings.setDefault(kFillRate, d.fillRate);
    // Stored as a name, the form that FromSettings parses back.
    settings.setDefault(kErrorCode, ErrorCodeName(d.errorCode));
    settings.setDefault(kFailingUnits, d.failingUnits);
    settings.setDefault(kDisplayFailRate, d.displayFailRate);
    settings.setDefault(kNeverDisplayRate, d.neverDisplayRate);
    settings.setDefault(kInterstitialSeconds, d.interstitialSeconds);
    settings.setDefault(kRewardedSeconds, d.rewardedSeconds);
    settings.setDefault(kAutoClose, d.autoClose);
    settings.setDefault(kRewardDelay, d.rewardDelay);
    settings.setDefault(kRevenue, d.revenue);
    settings.setDefault(kNetworkName, d.networkName);
}

// Starts from the struct's defaults and overwrites field by field, so a field passed as the
// fallback still holds its default at that moment.
LocalAdNetworkDef LocalAdNetworkDef::FromSettings(const eng::Settings& s) {
    LocalAdNetworkDef d;
    constexpr float kLongest = 3600; // s: anything longer is a typo
    d.initSeconds = clamped(s, kInitSeconds, d.initSeconds, 0, kLongest);
    d.loadSeconds = clamped(s, kLoadSeconds, d.loadSeconds, 0, kLongest);
    d.fillRate = clamped(s, kFillRate, d.fillRate, 0, 1);
    const std::string code = s.getString(kErrorCode, ErrorCodeName(d.errorCode));
    bool known = false;
    // The parsed value is kept whether or not the name was recognised; known only decides about
    // the warning.
    d.errorCode = ParseErrorCode(code, &known);
    if (!known)
        eng::log::warn("Setting {} = \"{}\" is not an error code name; using NoFill", kErrorCode, code);
    // Taken as it is: LocalMediationSdk::fills compares whole entries, so a space after a ';'
    // would become part of an id.
    d.failingUnits = s.getString(kFailingUnits, d.failingUnits);
    d.displayFailRate = clamped(s, kDisplayFailRate, d.displayFailRate, 0, 1);
    d.neverDisplayRate = clamped(s, kNeverDisplayRate, d.neverDisplayRate, 0, 1);
    d.interstitialSeconds = clamped(s, kInterstitialSeconds, d.interstitialSeconds, 0, kLongest);
    d.rewardedSeconds = clamped(s, kRewardedSeconds, d.rewardedSeconds, 0, kLongest);
    d.autoClose = s.getBool(kAutoClose, d.autoClose);
    d.rewardDelay = clamped(s, kRewardDelay, d.rewardDelay, 0, kLongest);
    // Read as a double, since a float would blur small amounts such as 0.002. A missing,
    // non-numeric or negative setting keeps the default; 0 is accepted and there is no upper
    // bound.
    if (const eng::Json* r = s.find(kRevenue); r && r->is_number() && r->get<double>() >= 0)
        d.revenue = r->get<double>();
    else
        eng::log::warn("Setting {} is not a revenue of 0 or more; using {}", kRevenue, d.revenue);
    d.networkName = s.getString(kNetworkName, d.networkName);
    return d;
}

} // namespace platform::ads

/*
 * Holds the process-wide pointer to the installed SDK, names the status enums as text, and turns a
 * configuration value's text into a bool, a double or a whole number. The pointer starts null and
 * is not owned here, so callers must check cloudSdk() before using it. Both numeric readers go
 * through one strict parser, and text it rejects becomes zero, not an error.
 */
#include "platform/cloud/cloud_sdk.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {
namespace {

CloudSdk*& current() {
    static CloudSdk* sdk = nullptr;
    return sdk;
}

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())))
        t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
        t.remove_suffix(1);
    return t;
}

// The whole trimmed text must be one finite number: "12px", "inf" and blank text give nullopt.
// from_chars accepts no leading plus, so one is dropped first and " +2.5 " reads as 2.5. The C
// locale has no say, so the decimal mark is a dot.
std::optional<double> number(std::string_view t) {
    t = trimmed(t);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

CloudSdk* cloudSdk() {
    return current();
}
void setCloudSdk(CloudSdk* sdk) {
    current() = sdk;
}

const char* toString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

const char* toString(FetchFailureReason reason) {
    switch (reason) {
    case FetchFailureReason::Invalid:
        return "Invalid";
    case FetchFailureReason::Throttled:
        return "Throttled";
    case FetchFailureReason::Error:
        return "Error";
    }
    return "Error";
}

bool ConfigValue::asBool() const {
    std::string t(trimmed(text));
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t == "true" || t == "1" || t == "yes" || t == "on";
}

double ConfigValue::asDouble() const {
    return number(text).value_or(0.0);
}

int64_t ConfigValue::asLong() const {
    const std::optional<double> v = number(text);
    if (!v) return 0;
    // Casting a double outside the int64 range is undefined, so the clamp must come before the
    // cast: "1e30" becomes 9200000000000000000, while "-2.9" simply truncates to -2.
    constexpr double lo = -9.2e18, hi = 9.2e18; // inside int64 with room for rounding
    return static_cast<int64_t>(std::clamp(std::trunc(*v), lo, hi));
}

} // namespace platform

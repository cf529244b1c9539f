#pragma once
// What the game expects of the phone's cloud-services SDK: a dependency check, app
// analytics, remote configuration (defaults, fetch, activate, values with their source,
// fetch information) and the installation identifier. Every asynchronous call answers
// on the main thread in a later frame. LocalCloud is the desktop implementation.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* toString(DependencyStatus status);

// Where a remote-configuration value came from: nowhere (static), the server, or the
// defaults handed over at start-up.
enum class ConfigSource { Static, Remote, Default };

struct ConfigValue {
    std::string text;
    ConfigSource source = ConfigSource::Static;

    // "true"/"1"/"yes"/"on" in any case; anything else is false.
    bool asBool() const;
    // 0 when the text is not a number.
    double asDouble() const;
    // The text as a whole number (a fractional value truncated, held in range); 0 when not a number.
    int64_t asLong() const;
    std::vector<uint8_t> asBytes() const { return {text.begin(), text.end()}; }
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
const char* toString(FetchFailureReason reason);

struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::Pending;
    FetchFailureReason reason = FetchFailureReason::Error; // meaningful for Failure only
    double throttleEndUnixSeconds = 0;                     // for Throttled: when fetching may resume
};

// One typed analytics parameter: text, a floating value or a whole number.
struct AnalyticsParam {
    std::string name;
    std::variant<std::string, double, int64_t> value;
};

class CloudSdk {
  public:
    static constexpr const char* kEventLogin = "login";

    virtual ~CloudSdk() = default;

    virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;

    virtual void setUserId(const std::string& id) = 0;
    virtual void setAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void logEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;

    virtual void setDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) = 0;
    // Fetches the server's values; done runs once fetchInfo() tells how it went.
    virtual void fetch(std::function<void()> done) = 0;
    // Makes the last fetched values the active ones; done(true) when they changed anything.
    virtual void activate(std::function<void(bool changed)> done) = 0;
    virtual ConfigValue getValue(const std::string& key) const = 0;
    virtual FetchInfo fetchInfo() const = 0;

    // nullopt when the identifier could not be had.
    virtual void getInstallationId(std::function<void(std::optional<std::string>)> done) = 0;
};

// The SDK of this run (null when there is none); the app installs it at start-up.
CloudSdk* cloudSdk();
void setCloudSdk(CloudSdk* sdk);

} // namespace platform

#pragma once
// The desktop stand-in of the cloud-services SDK. It keeps a persisted installation id,
// writes analytics events as JSON lines to a log in the data folder, and fetches remote
// values from a URL (a JSON object of key -> value, http(s) or file) through the engine's
// web requests. Only values the server sent are reported as remote; activation replaces
// the active values as a whole. Answers come in the engine's update phase of a later frame.
//
//   platform::LocalCloud cloud(engine, {.dataFolder = dir, .remoteConfigUrl = url, .random = r});
//   platform::setCloudSdk(&cloud);   // until the cloud is destroyed
#include <map>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/net/web_request.h"
#include "platform/cloud/cloud_sdk.h"
#include "platform/local/local_files.h"

namespace platform {

struct LocalCloudDef {
    std::string dataFolder;                 // holds the installation id and the event log
    std::string remoteConfigUrl;            // empty: every fetch fails as invalid
    float fetchTimeoutSeconds = 15;         // for connecting and for the whole answer
    size_t fetchMaxBytes = 1u << 20;        // a larger answer fails the fetch
    std::function<uint32_t()> random;       // draws for a new installation id
    std::function<double()> nowUnixSeconds; // unset: the system clock
    DependencyStatus dependencyStatus = DependencyStatus::Available; // what the check reports
};

class LocalCloud : public CloudSdk, public eng::EngineSystem {
  public:
    static constexpr const char* kInstallationIdFile = "cloud_installation_id";
    static constexpr const char* kEventLogFile = "cloud_analytics.jsonl";

    // Hooks itself into the engine's frame until destroyed; uninstalls itself as the
    // run's SDK when destroyed.
    LocalCloud(eng::Engine& engine, LocalCloudDef def);
    ~LocalCloud() override;
    LocalCloud(const LocalCloud&) = delete;
    LocalCloud& operator=(const LocalCloud&) = delete;

    void checkAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void setUserId(const std::string& id) override { userId_ = id; }
    void setAnalyticsCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    void logEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;
    void setDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) override;
    void fetch(std::function<void()> done) override;
    void activate(std::function<void(bool)> done) override;
    ConfigValue getValue(const std::string& key) const override;
    FetchInfo fetchInfo() const override { return info_; }
    void getInstallationId(std::function<void(std::optional<std::string>)> done) override;

    void update() override { later_.run(); }

    const std::string& eventLogPath() const { return log_.path(); }
    bool fetchRunning() const { return fetching_; }

  private:
    void finishFetch(const struct FetchOutcome& outcome);
    double now() const;

    eng::Engine& engine_;
    LocalCloudDef def_;
    Continuations later_;
    JsonLinesLog log_;
    std::string userId_;
    std::optional<std::string> installationId_;
    bool collecting_ = true;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    bool hasFetched_ = false;
    FetchInfo info_;
    bool fetching_ = false;
    eng::WebRequestId fetchRequest_;
    std::vector<std::function<void()>> fetchWaiters_;
};

} // namespace platform

/*
 * Answers the SDK interface from local state, one web request at a time and two files in the data
 * folder. Most replies are queued in later_ and run by update(), so they arrive after the caller's
 * own call has returned; a fetch that was sent is answered from the web request's callback. Remote
 * values move in two steps: finishFetch() stores them in fetched_, and activate() copies them to
 * active_, where getValue() looks before the defaults.
 */
#include "platform/cloud/local_cloud.h"

#include <chrono>
#include <cmath>

#include "engine/core/log.h"
#include "engine/net/web_requests.h"
#include "platform/cloud/remote_fetch.h"

namespace platform {
namespace {

eng::Json paramJson(const AnalyticsParam& p) {
    return std::visit([](const auto& v) { return eng::Json(v); }, p.value);
}

std::string clipped(std::string text) {
    constexpr size_t kMax = 200;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

} // namespace

// log_ takes its folder from def_ because the parameter def has been moved from by then. This
// relies on def_ being declared before log_ in the class.
LocalCloud::LocalCloud(eng::Engine& engine, LocalCloudDef def)
    : engine_(engine), def_(std::move(def)), log_(def_.dataFolder + "/" + kEventLogFile) {
    engine_.addSystem(this);
}

LocalCloud::~LocalCloud() {
    // A fetch still in flight must not answer into a destroyed cloud.
    if (eng::WebRequests* web = eng::WebRequests::find(engine_); web && fetchRequest_)
        web->cancel(fetchRequest_);
    engine_.removeSystem(this);
    // Another SDK may have been installed since, so the global pointer is cleared only if it still
    // points here.
    if (cloudSdk() == this) setCloudSdk(nullptr);
}

double LocalCloud::now() const {
    if (def_.nowUnixSeconds) return def_.nowUnixSeconds();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void LocalCloud::checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
    later_.post([done = std::move(done), status = def_.dependencyStatus] { done(status); });
}

// Events logged while collection is off are dropped, not kept for later. If two parameters share a
// name, the last one wins, since they become keys of one JSON object.
void LocalCloud::logEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
    if (!collecting_) return;
    eng::Json p = eng::Json::object();
    for (const AnalyticsParam& param : params)
        p[param.name] = paramJson(param);
    eng::Json line = {{"event", name}, {"params", std::move(p)}};
    if (!userId_.empty()) line["user"] = userId_;
    log_.write(line);
}

void LocalCloud::setDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) {
    defaults_ = std::move(defaults);
    later_.post(std::move(done));
}

void LocalCloud::fetch(std::function<void()> done) {
    fetchWaiters_.push_back(std::move(done));
    if (fetching_) return; // the running fetch answers every waiter
    fetching_ = true;
    // An empty reason means the address is usable. A bad address is finished through later_, so
    // done does not run inside the fetch() call.
    if (const std::string why = def_.remoteConfigUrl.empty() ? "remote_config_url is not set"
                                                             : eng::checkWebUrl(def_.remoteConfigUrl);
        !why.empty()) {
        later_.post([this, outcome = invalidAddress(why)] { finishFetch(outcome); });
        return;
    }
    eng::WebRequests* web = eng::WebRequests::find(engine_);
    if (!web) {
        // Nothing could be sent this run: the fetch stays pending.
        FetchOutcome pending;
        pending.info = {LastFetchStatus::Pending, FetchFailureReason::Error, 0};
        pending.problem = "this run has no web requests";
        later_.post([this, pending] { finishFetch(pending); });
        return;
    }
    eng::WebRequestDef req;
    req.url = def_.remoteConfigUrl;
    req.timeoutSeconds = def_.fetchTimeoutSeconds;
    req.maxBytes = def_.fetchMaxBytes;
    req.maxRedirects = 3;
    req.headers = {{"Accept", "application/json"}};
    fetchRequest_ = web->get(std::move(req), [this](const eng::WebResult& r) {
        // Cleared before finishFetch(), because a waiter may start a new fetch there, and clearing
        // afterwards would wipe the new request's id and leave the destructor unable to cancel it.
        fetchRequest_ = {};
        finishFetch(readFetchAnswer(r, static_cast<int64_t>(std::floor(now()))));
    });
}

// A fetch that does not succeed leaves fetched_ and hasFetched_ alone, so values from an earlier
// success can still be activated.
void LocalCloud::finishFetch(const FetchOutcome& outcome) {
    info_ = outcome.info;
    if (info_.status == LastFetchStatus::Success) {
        fetched_ = outcome.values;
        hasFetched_ = true;
        eng::log::info("Remote configuration fetched from {}: {} values",
                       eng::log::urlForLog(def_.remoteConfigUrl), fetched_.size());
    } else {
        eng::log::warn("Remote configuration fetch from {} {}: {}", eng::log::urlForLog(def_.remoteConfigUrl),
                       info_.status == LastFetchStatus::Pending ? "is pending" : "failed",
                       clipped(outcome.problem));
    }
    // The flag is lowered and the list swapped out before the callbacks run. A waiter that calls
    // fetch() again then starts a new one and joins the emptied list, not the one being walked.
    fetching_ = false;
    std::vector<std::function<void()>> waiters;
    waiters.swap(fetchWaiters_);
    for (auto& w : waiters)
        if (w) w();
}

// Replaces the whole set: with a=1, b=2 active and only a=1 fetched, changed is true and b falls
// back to its default. A second call without a new fetch reports false.
void LocalCloud::activate(std::function<void(bool)> done) {
    bool changed = false;
    if (hasFetched_) {
        changed = fetched_ != active_;
        active_ = fetched_;
        hasFetched_ = false;
    }
    later_.post([done = std::move(done), changed] { done(changed); });
}

ConfigValue LocalCloud::getValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ConfigSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ConfigSource::Default};
    return {"", ConfigSource::Static};
}

void LocalCloud::getInstallationId(std::function<void(std::optional<std::string>)> done) {
    if (!installationId_) {
        installationId_ = loadOrMakeId(def_.dataFolder + "/" + kInstallationIdFile, def_.random);
    }
    later_.post([done = std::move(done), id = *installationId_] { done(id); });
}

} // namespace platform

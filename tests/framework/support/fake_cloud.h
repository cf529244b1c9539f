/*
 * The fake registers itself as the platform's cloud SDK and keeps callbacks in one queue, run in
 * the order they were asked for. Config values move in stages: a delivered fetch copies
 * serverValues to fetched_, a delivered activate copies fetched_ to active_, and getValue looks in
 * active_ before defaults. The copies are made at delivery, so a test may still change the outcome
 * between the request and deliver().
 */
#pragma once
// A cloud-services SDK for framework tests: every asynchronous answer waits until the
// test calls deliver(), and the fetch outcome, values and installation id are set by hand.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/cloud_sdk.h"

namespace testing_support {

class FakeCloud : public platform::CloudSdk {
  public:
    FakeCloud() { platform::setCloudSdk(this); }
    ~FakeCloud() override {
        if (platform::cloudSdk() == this) platform::setCloudSdk(nullptr);
    }

    // What the next fetch reports, and the values it brings on success.
    platform::FetchInfo nextFetch{platform::LastFetchStatus::Success, platform::FetchFailureReason::Error, 0};
    std::map<std::string, std::string> serverValues;
    std::map<std::string, std::string> defaults;
    std::optional<std::string> installationId = std::string("install-1");
    platform::DependencyStatus dependency = platform::DependencyStatus::Available;
    int fetches = 0;
    std::vector<std::string> logged;

    // Runs every answer queued so far.
    void deliver() {
        // The queue is swapped out first because a callback may make new requests, which would
        // otherwise grow the vector during the loop. Those wait for the next call: an activate
        // requested from a fetch callback needs a second deliver().
        std::vector<std::function<void()>> now;
        now.swap(queued_);
        for (auto& f : now)
            f();
    }
    size_t queued() const { return queued_.size(); }

    void checkAndFixDependencies(std::function<void(platform::DependencyStatus)> done) override {
        queued_.push_back([this, done] { done(dependency); });
    }
    void setUserId(const std::string&) override {}
    void setAnalyticsCollectionEnabled(bool) override {}
    void logEvent(const std::string& name, const std::vector<platform::AnalyticsParam>&) override {
        logged.push_back(name);
    }
    void setDefaults(std::map<std::string, std::string> d, std::function<void()> done) override {
        // The defaults can be read at once; only the callback waits.
        defaults = std::move(d);
        queued_.push_back(std::move(done));
    }
    void fetch(std::function<void()> done) override {
        ++fetches;
        queued_.push_back([this, done] {
            info_ = nextFetch;
            // A failed fetch changes info_ but keeps the values fetched before, and a later
            // activate still applies those.
            if (info_.status == platform::LastFetchStatus::Success) fetched_ = serverValues;
            done();
        });
    }
    void activate(std::function<void(bool)> done) override {
        queued_.push_back([this, done] {
            active_ = fetched_;
            done(true);
        });
    }
    platform::ConfigValue getValue(const std::string& key) const override {
        // A key in both maps gives the active value, marked Remote; a key in neither gives a
        // default-constructed ConfigValue.
        if (auto it = active_.find(key); it != active_.end())
            return {it->second, platform::ConfigSource::Remote};
        if (auto it = defaults.find(key); it != defaults.end())
            return {it->second, platform::ConfigSource::Default};
        return {};
    }
    platform::FetchInfo fetchInfo() const override { return info_; }
    void getInstallationId(std::function<void(std::optional<std::string>)> done) override {
        queued_.push_back([this, done] { done(installationId); });
    }

  private:
    std::vector<std::function<void()>> queued_;
    platform::FetchInfo info_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
};

} // namespace testing_support

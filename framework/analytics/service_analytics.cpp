/*
 * Forwards events to the cloud SDK after turning each parameter into the SDK's own value type.
 * Init hands a start-up callback to CloudServiceInstance, which sets the user, switches collection
 * on, logs the login event and then marks the sink as started. TrackEvent depends on the SDK
 * instance alone, not on that mark, and gives the same converted list to the SDK and to the call
 * record.
 */
#include "framework/analytics/service_analytics.h"

#include "framework/cloud/cloud_service_instance.h"
#include "framework/core/call_record.h"
#include "framework/core/utility.h"

namespace Orvane::Analytics {

using CloudService::CloudServiceInstance;

namespace {

platform::AnalyticsParam typed(const std::string& name, const ParamValue& value) {
    struct Visitor {
        // Borrowed by reference, which holds because the visitor is used up before typed returns.
        const std::string& name;
        platform::AnalyticsParam operator()(const std::string& s) const { return {name, s}; }
        platform::AnalyticsParam operator()(int32_t v) const { return {name, int64_t{v}}; }
        platform::AnalyticsParam operator()(int64_t v) const { return {name, v}; }
        // Through the shortest text, so 0.1f arrives as 0.1 and not as its binary tail.
        platform::AnalyticsParam operator()(float v) const { return {name, std::stod(ParamText(v))}; }
        platform::AnalyticsParam operator()(double v) const { return {name, v}; }
        platform::AnalyticsParam operator()(bool v) const { return {name, ParamText(v)}; }
    };
    return std::visit(Visitor{name}, value);
}

// Works on the converted values, so the record shows a boolean as text, just as the SDK received
// it.
eng::Json recordJson(const std::vector<platform::AnalyticsParam>& params) {
    eng::Json out = eng::Json::object();
    for (const auto& p : params)
        out[p.name] = std::visit([](const auto& v) { return eng::Json(v); }, p.value);
    return out;
}

} // namespace

void ServiceAnalytics::Init(const std::vector<std::string>&) {
    mUDID = Utility::GetUDID();
    // The callback can run after this sink is gone. Destroying the sink releases the only
    // shared_ptr, so the weak one expires and the callback returns before it touches this.
    std::weak_ptr<bool> alive = alive_;
    CloudServiceInstance::ChecAndTryInit([this, alive] {
        if (alive.expired()) return;
        platform::CloudSdk* sdk = CloudServiceInstance::sInstance;
        sdk->setUserId(mUDID);
        sdk->setAnalyticsCollectionEnabled(true);
        sdk->logEvent(platform::CloudSdk::kEventLogin, {});
        initSuccess_ = true;
    });
}

void ServiceAnalytics::TrackEvent(const std::string& eventName) {
    TrackEvent(eventName, EventParams());
}

void ServiceAnalytics::TrackEvent(const std::string& eventName, const EventParams& parameters) {
    if (!CloudServiceInstance::HasInstance()) return;
    std::vector<platform::AnalyticsParam> params;
    params.reserve(parameters.size());
    for (const auto& [name, value] : parameters)
        params.push_back(typed(name, value));
    CloudServiceInstance::sInstance->logEvent(eventName, params);
    CallRecord::global().add("analytics", eventName, recordJson(params));
}

} // namespace Orvane::Analytics

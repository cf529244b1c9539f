#include "framework/analytics/tracking_manager.h"

#include "framework/core/call_record.h"

namespace Orvane::Analytics {

void TrackingManager::TrackEvent(const std::string& eventName, eng::Json parameters) {
    if (!parameters.is_object()) parameters = eng::Json::object();
    CallRecord::global().add("analytics", eventName, std::move(parameters));
}

void TrackingManager::TrackEvent(const std::string& eventName, const std::string& key, eng::Json value) {
    TrackEvent(eventName, eng::Json{{key, std::move(value)}});
}

void TrackingManager::TrackMenuActiveTime(const std::string& menuName, float time, const eng::Json& additionalParams) {
    eng::Json p = {{"name", menuName}, {"time", time}};
    if (additionalParams.is_object())
        for (auto it = additionalParams.begin(); it != additionalParams.end(); ++it) p[it.key()] = it.value();
    TrackEvent("MENU", std::move(p));
}

void TrackingManager::RequestATTracking() { CallRecord::global().add("analytics", "RequestATTracking"); }

} // namespace Orvane::Analytics

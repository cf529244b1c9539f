/*
 * Passes analytics events to the attribution SDK as text and stores the conversion data that comes
 * back. Init starts the SDK with this object as its listener, and onDestroy withdraws it. Events
 * go to whichever SDK is current when they are sent, while the device id and the withdrawal use
 * the one remembered from Init, after checking that it is still current.
 */
#include "framework/analytics/attribution_analytics.h"

#include "engine/core/log.h"
#include "framework/core/call_record.h"
#include "framework/core/player_prefs.h"
#include "platform/url/url_opener.h"

namespace Orvane::Analytics {

void AttributionAnalytics::Init(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[0].empty() || args[1].empty()) {
        eng::log::info("Attribution stays unstarted: its developer key or application id is not set");
        return;
    }
    platform::AttributionSdk* sdk = platform::attributionSdk();
    if (!sdk) {
        eng::log::warn("Attribution stays unstarted: this run has no attribution SDK");
        return;
    }
    sdk_ = sdk;
    // The listener is handed over before start(), so conversion data reported during the start is
    // not missed.
    sdk->init(args[0], args[1], this);
    sdk->start();
    initSuccess_ = true;
}

std::string AttributionAnalytics::UDID() const {
    // The stored pointer is used only while it is still the current SDK; after a change it may
    // point to an object that no longer exists.
    if (!initSuccess_ || !sdk_ || sdk_ != platform::attributionSdk()) return {};
    return sdk_->deviceId();
}

void AttributionAnalytics::TrackEvent(const std::string& eventName) {
    TrackEvent(eventName, EventParams());
}

void AttributionAnalytics::TrackEvent(const std::string& eventName, const EventParams& parameters) {
    platform::AttributionValues values;
    values.reserve(parameters.size());
    eng::Json record = eng::Json::object();
    for (const auto& [name, value] : parameters) {
        values.emplace_back(name, ParamText(value));
        record[name] = values.back().second;
    }
    // The event is recorded below even when there is no SDK to send it to, with the same text
    // values that the SDK would get.
    if (platform::AttributionSdk* sdk = platform::attributionSdk()) sdk->sendEvent(eventName, values);
    CallRecord::global().add("attribution", eventName, std::move(record));
}

std::string AttributionAnalytics::GetConversionData() {
    return PlayerPrefs::GetString(kConversionDataKey, "");
}

void AttributionAnalytics::onConversionDataSuccess(const std::string& data) {
    // Each success overwrites the stored text, and GetConversionData reads it back from the
    // preferences, without needing an instance.
    PlayerPrefs::SetString(kConversionDataKey, data);
}

void AttributionAnalytics::onStoreLinkGenerated(const std::string& url) {
    if (const platform::UrlOpenResult r = platform::UrlOpener::Open(url); !r.ok)
        eng::log::warn("Attribution store link did not open ({})", r.error);
}

void AttributionAnalytics::onDestroy() {
    // Compared with the current SDK before use, for the same reason as in UDID.
    if (sdk_ && sdk_ == platform::attributionSdk()) sdk_->forgetListener(this);
    sdk_ = nullptr;
}

} // namespace Orvane::Analytics

/*
 * Answers the attribution interface from local files and settings. start() queues a single
 * conversion notice, which update() delivers by running later_, while events, impressions and
 * clicks all pass through write() to become one JSON line each. The object is registered with the
 * engine from constructor to destructor, so the engine must outlive it.
 */
#include "platform/attribution/local_attribution.h"

#include <algorithm>

#include "engine/core/log.h"
#include "platform/url/url_opener.h"

namespace platform {

// def_ is declared before log_, so it is already filled when log_ reads the folder from it.
LocalAttribution::LocalAttribution(eng::Engine& engine, LocalAttributionDef def)
    : engine_(engine), def_(std::move(def)), log_(def_.dataFolder + "/" + kEventLogFile) {
    engine_.addSystem(this);
}

LocalAttribution::~LocalAttribution() {
    engine_.removeSystem(this);
    // Clears the global pointer only if it still names this object, so a replacement installed
    // earlier stays in place.
    if (attributionSdk() == this) setAttributionSdk(nullptr);
}

void LocalAttribution::init(const std::string&, const std::string& appId, ConversionListener* listener) {
    // The developer key only gates start-up here; it is neither kept nor written anywhere.
    appId_ = appId;
    listener_ = listener;
}

void LocalAttribution::start() {
    if (started_) return;
    started_ = true;
    // The listener is looked up when the notice runs, not when it is posted: init may follow
    // start, and forgetListener before that frame silences it.
    later_.post([this] {
        if (!listener_) return;
        if (def_.conversionData.empty())
            listener_->onConversionDataFail("no conversion data for this install");
        else
            listener_->onConversionDataSuccess(def_.conversionData);
    });
}

std::string LocalAttribution::deviceId() {
    if (deviceId_.empty()) {
        deviceId_ = loadOrMakeId(def_.dataFolder + "/" + kDeviceIdFile, def_.random);
    }
    return deviceId_;
}

void LocalAttribution::sendEvent(const std::string& name, const AttributionValues& values) {
    write(name, values, {});
}

void LocalAttribution::recordCrossPromoteImpression(const std::string& promotedAppId,
                                                    const AttributionValues& values) {
    write("cross_promotion_impression", values, promotedAppId);
}

void LocalAttribution::attributeAndOpenStore(const std::string& promotedAppId,
                                             const AttributionValues& values) {
    // Logged first, so the click is recorded even when no page opens.
    write("cross_promotion_click", values, promotedAppId);
    const std::string link = StoreLink(promotedAppId);
    if (link.empty()) {
        eng::log::warn("Cross-promotion: '{}' is not a store identifier; no store page opens", promotedAppId);
        return;
    }
    if (const platform::UrlOpenResult r = platform::UrlOpener::Open(link); !r.ok)
        eng::log::warn("Cross-promotion: the store page did not open ({})", r.error);
}

std::string LocalAttribution::StoreLink(const std::string& promotedAppId) const {
    // The id goes into the link unescaped, hence the strict character set. With a storeUrl of
    // "store?id={id}", "app.one" gives "store?id=app.one", while "a/b" gives an empty string.
    const bool plain = !promotedAppId.empty() && promotedAppId.size() <= 255 &&
                       std::all_of(promotedAppId.begin(), promotedAppId.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
                       });
    const size_t at = def_.storeUrl.find("{id}");
    if (!plain || at == std::string::npos) return {};
    std::string link = def_.storeUrl;
    return link.replace(at, 4, promotedAppId);
}

void LocalAttribution::write(const std::string& name, const AttributionValues& values,
                             const std::string& promotedAppId) {
    eng::Json v = eng::Json::object();
    for (const auto& [key, text] : values)
        v[key] = text;
    eng::Json line = {{"event", name}, {"values", std::move(v)}};
    if (!appId_.empty()) line["app"] = appId_;
    if (!promotedAppId.empty()) line["promoted"] = promotedAppId;
    log_.write(line);
}

} // namespace platform

#include "platform/attribution/local_attribution.h"

namespace platform {

LocalAttribution::LocalAttribution(eng::Engine& engine, LocalAttributionDef def)
    : engine_(engine), def_(std::move(def)), log_(def_.dataFolder + "/" + kEventLogFile) {
    engine_.addSystem(this);
}

LocalAttribution::~LocalAttribution() {
    engine_.removeSystem(this);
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
    eng::Json v = eng::Json::object();
    for (const auto& [key, text] : values)
        v[key] = text;
    eng::Json line = {{"event", name}, {"values", std::move(v)}};
    if (!appId_.empty()) line["app"] = appId_;
    log_.write(line);
}

} // namespace platform

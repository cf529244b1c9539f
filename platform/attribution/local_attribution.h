#pragma once
// The desktop stand-in of the attribution SDK: a device id kept in the data folder, every
// event written as a JSON line to its own log there, and the conversion data taken from a
// setting, reported after start in a later frame (a failure notice when there is none).
// Events sent before init or start are written as well. A cross-promotion click opens the
// promoted app's store page (the storeUrl setting) through the URL opener.
#include <string>

#include "engine/core/engine.h"
#include "platform/attribution/attribution_sdk.h"
#include "platform/local/local_files.h"

namespace platform {

struct LocalAttributionDef {
    std::string dataFolder;           // holds the device id and the event log
    std::string conversionData;       // what the conversion notice carries; empty: a failure notice
    std::function<uint32_t()> random; // draws for a new device id
    std::string storeUrl;             // a store page, "{id}" standing for the app's identifier
};

class LocalAttribution : public AttributionSdk, public eng::EngineSystem {
  public:
    static constexpr const char* kDeviceIdFile = "attribution_device_id";
    static constexpr const char* kEventLogFile = "attribution_events.jsonl";

    LocalAttribution(eng::Engine& engine, LocalAttributionDef def);
    ~LocalAttribution() override;
    LocalAttribution(const LocalAttribution&) = delete;
    LocalAttribution& operator=(const LocalAttribution&) = delete;

    void init(const std::string& devKey, const std::string& appId, ConversionListener* listener) override;
    void start() override;
    std::string deviceId() override;
    void sendEvent(const std::string& name, const AttributionValues& values) override;
    void recordCrossPromoteImpression(const std::string& promotedAppId,
                                      const AttributionValues& values) override;
    void attributeAndOpenStore(const std::string& promotedAppId, const AttributionValues& values) override;
    void forgetListener(const ConversionListener* listener) override {
        if (listener_ == listener) listener_ = nullptr;
    }

    void update() override { later_.run(); }

    bool started() const { return started_; }
    // The store page of an app id; empty when the id is not a plain store identifier
    // (letters, digits, '.', '_', '-'), which never reaches a link.
    std::string StoreLink(const std::string& promotedAppId) const;
    const std::string& eventLogPath() const { return log_.path(); }

  private:
    void write(const std::string& name, const AttributionValues& values, const std::string& promotedAppId);

    eng::Engine& engine_;
    LocalAttributionDef def_;
    Continuations later_;
    JsonLinesLog log_;
    ConversionListener* listener_ = nullptr;
    std::string appId_;
    std::string deviceId_;
    bool started_ = false;
};

} // namespace platform

/*
 * Constructing the fake registers it as the platform's attribution SDK, and destroying it gives
 * that place up, so a test only needs to keep one alive while the code under test runs. Events,
 * impressions and store clicks go into one list in call order, told apart by a name prefix.
 */
#pragma once
// An attribution SDK for framework tests: remembers what it was given.
#include <string>
#include <utility>
#include <vector>

#include "platform/attribution/attribution_sdk.h"

namespace testing_support {

class FakeAttribution : public platform::AttributionSdk {
  public:
    FakeAttribution() { platform::setAttributionSdk(this); }
    ~FakeAttribution() override {
        // Another fake may have registered since; clearing only its own registration leaves that
        // one in place.
        if (platform::attributionSdk() == this) platform::setAttributionSdk(nullptr);
    }

    std::vector<std::pair<std::string, platform::AttributionValues>> events;
    platform::ConversionListener* listener = nullptr;
    bool started = false;

    void init(const std::string&, const std::string&, platform::ConversionListener* l) override {
        listener = l;
    }
    void start() override { started = true; }
    std::string deviceId() override { return "device-9"; }
    void sendEvent(const std::string& name, const platform::AttributionValues& values) override {
        events.emplace_back(name, values);
    }
    void recordCrossPromoteImpression(const std::string& app,
                                      const platform::AttributionValues& values) override {
        // With app "x" the entry is named "impression:x", and a store click "click:x".
        events.emplace_back("impression:" + app, values);
    }
    void attributeAndOpenStore(const std::string& app, const platform::AttributionValues& values) override {
        events.emplace_back("click:" + app, values);
    }
    void forgetListener(const platform::ConversionListener* l) override {
        // A call for an older listener leaves its replacement attached.
        if (listener == l) listener = nullptr;
    }
};

} // namespace testing_support

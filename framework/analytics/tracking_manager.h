#pragma once
// The one place analytics events go through. Until the analytics and attribution services
// land, this local stand-in delivers each event to the run's call record (the driver's
// "events" request) in the order sent.
#include <string>

#include "engine/core/json.h"
#include "engine/core/object.h"
#include "framework/core/singleton.h"

namespace Orvane::Analytics {

class TrackingManager : public eng::Component, public SingletonMono<TrackingManager> {
public:
    static constexpr const char* kSingletonName = "TrackingManager";
    std::unique_ptr<eng::Component> clone() const override { return std::make_unique<TrackingManager>(*this); }

    // Parameters: a JSON object of strings and numbers.
    void TrackEvent(const std::string& eventName, eng::Json parameters);
    void TrackEvent(const std::string& eventName) { TrackEvent(eventName, eng::Json::object()); }
    void TrackEvent(const std::string& eventName, const std::string& key, eng::Json value);
    // "MENU" with the menu identifier and its seconds as the top menu, plus additional.
    void TrackMenuActiveTime(const std::string& menuName, float time, const eng::Json& additionalParams = {});

    // There is no tracking-consent prompt on this platform.
    bool CanRequestATTracking() const { return false; }
    int GetATState() const { return 0; }
    void RequestATTracking();
};

} // namespace Orvane::Analytics

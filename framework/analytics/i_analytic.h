#pragma once
// An analytics sink: the tracking manager hands it every event of its kind. A sink that
// failed to start still receives calls and decides itself what to do with them.
#include <string>
#include <vector>

#include "framework/analytics/event_params.h"

namespace Orvane::Analytics {

class IAnalytic {
  public:
    virtual ~IAnalytic() = default;
    virtual bool InitSuccess() const = 0;
    virtual void SetInitSuccess(bool value) = 0;
    virtual void Init(const std::vector<std::string>& args) = 0;
    virtual void TrackEvent(const std::string& eventName) = 0;
    virtual void TrackEvent(const std::string& eventName, const EventParams& parameters) = 0;
    virtual void ApplicationOnPause(bool paused) = 0;
};

} // namespace Orvane::Analytics

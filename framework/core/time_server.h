#pragma once
// The framework's time source: the device's local time, moved on by unscaled frame time
// while an update is active. The server request is never started in this game, so the
// time is always taken as the server's.
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace Orvane {

class TimeServer : public eng::ComponentOf<TimeServer> {
  public:
    enum class TimeTypeFormat { Second = 0, Tick = 1, FileTime = 2 };
    struct TimerServerFormat {
        std::string ServerURL;
        std::string TimeField;
        TimeTypeFormat SecondTypeFormat = TimeTypeFormat::Second;
    };

    std::vector<TimerServerFormat> mServerInfo;
    int mCurrentServerIndex = 0;
    bool mIsTimeUpdated = false; // while true, frames move the stored time on
    double mOffsetTime = 0;
    bool mIsServerTime = true;

    bool IsServerTime() const { return true; }
    // The device's local time as seconds since the Unix epoch, plus what updates added.
    std::chrono::system_clock::time_point CurrentDateTime() const;

  protected:
    void onCreate() override;
    void onUpdate(float dt) override;

  private:
    std::chrono::system_clock::time_point mBeginDefaultTime{};
    double _CurrentDateTime = 0; // seconds added since the begin time
};

} // namespace Orvane

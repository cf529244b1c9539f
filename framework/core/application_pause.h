#pragma once
// The application's pause notice: true when the app goes to the background (the window
// loses focus or is minimised), false when it is back. The app raises it; framework
// services listen to save their state and refresh on resume.
#include "framework/core/event.h"

namespace Orvane {

class ApplicationPause {
  public:
    static inline Event<bool> EventOnPause;
    static void Notify(bool paused) { EventOnPause.invoke(paused); }
};

} // namespace Orvane

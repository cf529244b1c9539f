#pragma once
// The driver's ad requests: the "ads" object of the state (full-screen ad up, its kind and
// time left, banner shown, per-type load state) and {"cmd":"ad","action":"watch"|"close"|
// "click"}, which acts on the local network's test ad as a player would.
#include <functional>

#include "app/driver.h"

namespace app {

void addAdsCommands(Driver& driver, const std::function<void()>& runFrame);

} // namespace app

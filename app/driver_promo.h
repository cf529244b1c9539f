#pragma once
// The driver's cross-promotion view: the "promo" object of the state (promotions per
// location, cache files on disk, whether a download pass runs, a full-screen video up,
// and each promotion player: location, playing, frame number, showing its picture), and
// {"cmd":"set","what":"networkKind","value":"wifi"|"cellular"|"none"}.
#include "app/driver.h"
#include "engine/core/engine.h"

namespace app {

void addPromoCommands(Driver& driver, eng::Engine& engine);

} // namespace app

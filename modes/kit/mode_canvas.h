#pragma once
// The mode's one screen-space canvas (its overlays, bars, hints and buttons), drawn under
// the shell's screens. Build its contents with the UI kit (framework/ui/ui_kit.h).
#include <string>

#include "engine/core/object.h"

namespace eng {
class Scene;
}

namespace Quorrel::kit {

// Every mode canvas sorts here: below the shell's screens, which start at 0.
inline constexpr int kModeCanvasSortOrder = -10;

// A root canvas filling the screen. takesPresses: its buttons take the pointer; false:
// every touch goes through to the mode's own input.
eng::SceneObject* BuildModeCanvas(eng::Scene& scene, const std::string& name, bool takesPresses);

} // namespace Quorrel::kit

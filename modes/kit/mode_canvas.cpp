/*
 * Makes a root object whose canvas sorts below the shell's screens and whose stretched rect gives
 * its contents the full screen to anchor to.
 */
#include "modes/kit/mode_canvas.h"

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"

namespace Quorrel::kit {

eng::SceneObject* BuildModeCanvas(eng::Scene& scene, const std::string& name, bool takesPresses) {
    eng::SceneObject* root = scene.create(name);
    auto* canvas = root->add<eng::Canvas>();
    canvas->sortOrder = kModeCanvasSortOrder;
    canvas->raycasts = takesPresses;
    root->add<eng::RectTransform>()->stretch();
    return root;
}

} // namespace Quorrel::kit

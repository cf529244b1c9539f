#pragma once
// The night killing's canvas: the floating joystick over the lower part of the screen, the
// opening message that fades in and out at the tap, and the banner that names a new
// phase ("LIGHTS OUT" / "LIGHTS ON": the word goes with the change of light).
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"

namespace eng {
class Scene;
}

namespace NightKilling {

struct NightCanvas {
    eng::Joystick* joystick = nullptr;
    eng::CanvasGroup* notice = nullptr;
    eng::CanvasGroup* banner = nullptr;
    eng::Text* bannerText = nullptr;
};

NightCanvas BuildNightCanvas(eng::Scene& scene);

} // namespace NightKilling

#pragma once
// The hunt's own canvas: the kill counter under the shell's clock, the floating joystick
// over the lower screen, and the first-play hint (a thumb circling a stick, with the
// words) that takes no presses, so the first touch steers and hides it.
namespace eng {
class Joystick;
class Scene;
class SceneObject;
class Text;
} // namespace eng

namespace MissionShooter {

struct Hud {
    eng::Text* kills = nullptr; // "kills/total"
    eng::Joystick* joystick = nullptr;
    eng::SceneObject* tutorial = nullptr; // inactive
};

Hud BuildHud(eng::Scene& scene);

} // namespace MissionShooter

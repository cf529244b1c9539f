/*
 * Builds a root with its own canvas and two children, a background stretched over it and a centred
 * title, and returns nothing, so a caller reaches them only through the scene.
 */
#include "ui/screens/boot_screen.h"

#include "engine/ui/ui.h"

namespace Quorrel {

void BuildBootScreen(eng::Scene& scene) {
    eng::SceneObject* root = scene.create("BootScreen");
    root->add<eng::RectTransform>();
    root->add<eng::Canvas>();
    eng::SceneObject* bg = root->createChild("Background");
    bg->add<eng::RectTransform>()->stretch();
    bg->add<eng::UIImage>()->color = eng::Color::rgb(0x1f2a56);
    eng::SceneObject* title = root->createChild("Title");
    title->add<eng::RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {1000, 200});
    eng::Text* t = title->add<eng::Text>();
    t->text = "Quorrel <color=#FF5FA8>3D</color>";
    t->fontSize = 120;
    t->alignment = eng::TextAnchor::MiddleCenter;
}

} // namespace Quorrel

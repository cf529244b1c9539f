#pragma once
// The bar that floats over an arena fighter: a world-space canvas (turned to face the
// camera) with the health fill, the fighter's name tag above it and, over the player's own
// fighter, an arrow pointing down at it. The fighter places it every physics step; its
// object marks the bar's bottom edge.
//
//   HealthBar     Canvas (world), CanvasGroup, HealthBar
//     Arrow       the down arrow (player only)
//     NameTag     Text
//     Background  UIImage
//       Fill      UIImage, filled left to right to the health fraction
#include <string>

#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace eng {
class Scene;
}

namespace Quorrel::Arena {

class HealthBar : public eng::ComponentOf<HealthBar> {
  public:
    static constexpr float kTweenSeconds = 0.1f;

    // --- authored
    eng::Vec3 healthOffset{0, 2.25f, 0}; // m from the fighter's body (how it is applied is the fighter's)
    eng::Ref<eng::UIImage> imgBackground;
    eng::Ref<eng::UIImage> imgFill; // fillAmount is the health fraction
    eng::Ref<eng::CanvasGroup> canvasGroup;
    eng::Ref<eng::Text> nameTag;
    eng::Color nameTagColor{1, 1, 1, 1};
    eng::Ref<eng::UIImage> arrow;
    bool faceCamera = true; // turned to the main camera every frame
    // Bars draw under a mode's own canvas (its HUD); the player's own over the others.
    static constexpr int kSortOrder = -20, kPlayerSortOrder = -19;

    void SetNameTag(const std::string& text);
    // Shows the bar fully opaque and moves the fill to fill (0..1): at once with force,
    // else over kTweenSeconds; a fill still moving is stopped first.
    void SetHealth(float fill, bool force);
    // The arrow over the player's own fighter, its bar drawn over the others'.
    void ShowArrow(bool show);
    float fill() const { return imgFill ? imgFill->fillAmount : 0; }

    // A bar under parent (null: a scene root).
    static HealthBar* Build(eng::Scene& scene, eng::SceneObject* parent);

  protected:
    void onLateUpdate(float dt) override;
    void onDisable() override;
};

} // namespace Quorrel::Arena

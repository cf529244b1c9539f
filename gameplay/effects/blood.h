#pragma once
// The death look: a short red spray from a body part and a dark-red pool that spreads on
// the ground under the body. Both come from templates ("Effects/BloodSpray",
// "Effects/BloodPool") and switch themselves off when done, so pools can reuse them.
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace eng {
class Scene;
}

namespace Quorrel {

class Character;

// Switches its object off `seconds` after it is switched on (pooled effects).
class AutoDeactivate : public eng::ComponentOf<AutoDeactivate> {
  public:
    float seconds = 1; // s of scaled time

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    eng::TweenHandle timer_;
};

// A flat dark-red disc that grows from nothing to `radius` over spreadTime when enabled.
class BloodPool : public eng::ComponentOf<BloodPool> {
  public:
    float radius = 0.75f;    // m
    float spreadTime = 2.5f; // s

    // The disc's current radius (m).
    float currentRadius() const { return object()->localScale().x * 0.5f; }

  protected:
    void onEnable() override;
    void onDisable() override;
};

struct BloodEffects {
    // A spray at one of the body's parts (pointing along direction, or up when it is
    // zero) now, and a pool on the ground under the hips once the body has landed
    // (poolDelay seconds later). groundY: the ground's height (m). Returns false when the
    // effect templates are missing.
    static bool Spawn(eng::Scene& scene, const Character& character, const eng::Vec3& direction,
                      float groundY = 0, float poolDelay = 0.8f);
};

} // namespace Quorrel

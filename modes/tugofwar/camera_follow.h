#pragma once
// The camera of the tug of war: it keeps offset from its target (the player on the rope),
// eased by a critically damped spring that settles in about smoothTime seconds. Its
// rotation is authored and stays.
#include "engine/core/object.h"

namespace TugOfWar {

class CameraFollow : public eng::ComponentOf<CameraFollow> {
  public:
    eng::Ref<eng::SceneObject> target;
    eng::Vec3 offset{0, 0, 0}; // m, world axes
    float smoothTime = 0.35f;  // s
    eng::Vec3 velocity{0, 0, 0};

    // Straight to the target's point, at rest (a new attempt).
    void Snap();

  protected:
    void onLateUpdate(float dt) override;
};

} // namespace TugOfWar

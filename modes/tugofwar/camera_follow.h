#pragma once
// The camera of the tug of war: it keeps offset from its target (the player on the rope),
// eased by a critically damped spring that settles in about smoothTime seconds. Its
// rotation is authored; once a team falls it stops and looks down after the fallers.
#include "engine/core/object.h"

namespace TugOfWar {

class CameraFollow : public eng::ComponentOf<CameraFollow> {
  public:
    eng::Ref<eng::SceneObject> target;
    eng::Vec3 offset{0, 0, 0}; // m, world axes
    float smoothTime = 0.35f;  // s
    eng::Vec3 velocity{0, 0, 0};

    // Straight to the target's point at its authored rotation, at rest (a new attempt).
    void Snap();
    // Stops following and turns, over seconds, to look at point (m): the fall shot.
    void LookAt(const eng::Vec3& point, float seconds);

  protected:
    void onCreate() override;
    void onDestroy() override;
    void onLateUpdate(float dt) override;

  private:
    eng::Quat rotation_{1, 0, 0, 0}; // authored
};

} // namespace TugOfWar

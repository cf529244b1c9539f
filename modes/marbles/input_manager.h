#pragma once
// The player's hand on the marble: a press on the waiting marble grabs it, the drag moves it
// over the plane through it that faces the camera (across and up the screen only), the
// release makes the gesture's throw or puts the marble back. It listens in the player's
// turn of a running match only.
#include "engine/core/object.h"
#include "engine/render/components.h"
#include "modes/marbles/throw_gesture.h"

namespace ShootingMarble {

class MarbleController;

class InputManager : public eng::ComponentOf<InputManager> {
  public:
    // --- authored
    eng::Ref<eng::Camera> camera;
    float force = 5; // N per unit of the throw vector
    ThrowGesture gesture;

    // --- state
    eng::Ref<MarbleController> curMarbleController;
    bool objectMouseDown = false;
    int putBacks = 0; // flicks that did not count, this attempt
    int throws = 0;   // flicks that did

    // No marble held (a new attempt).
    void ResetInput();

  protected:
    void onUpdate(float dt) override;

  private:
    void grab(const eng::Vec2& pointer);
    void drag(const eng::Vec2& pointer);
    void release();
    // Where the pointer's ray meets the drag plane; false when it runs along it.
    bool onPlane(const eng::Vec2& pointer, eng::Vec3& hit) const;

    eng::Vec3 planePoint_{0}, planeNormal_{0, 0, 1};
    eng::Vec3 offset_{0};
};

} // namespace ShootingMarble

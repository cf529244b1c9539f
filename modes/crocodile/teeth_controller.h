#pragma once
// A tooth of the crocodile: its trigger box takes the player's taps (a ray from the camera
// through the touch; the game resolves the tap to the crown nearest it on screen, since
// the boxes of a row seen end-on overlap), and pressing it sinks it into the gum. Whether it is bad and
// whether it is pressed are the controller's rules' to say (index is its place there).
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "engine/pointer/world_pointer.h"
#include "engine/render/components.h"
#include "modes/crocodile/teeth_rules.h"

namespace CrocodileDentist {

class TeethController : public eng::ComponentOf<TeethController>, public eng::WorldPressHandler {
  public:
    int index = 0;
    float raisedY = 0.08f;     // m, its base on the jaw when up (local)
    float pressDepth = 0.075f; // m it sinks when pressed
    float pressTime = 0.1f;    // s
    eng::Ref<eng::MeshRenderer> renderer;

    // Up again at once, in its own colour.
    void Raise();
    // Presses it in the rules and, when it was still up, sinks it.
    ToothPress HideTeeth(TeethRules& rules);
    // Turns it to colour over seconds (the cheat shows the bad ones).
    void Tint(const eng::Color& colour, float seconds);
    eng::Color tint() const { return renderer ? renderer->tint : eng::Color{1, 1, 1, 1}; }
    // The top of its crown (world metres): where a tap aims.
    eng::Vec3 crown() const { return object()->transformPoint({0, 0.1f, 0}); }

    void onWorldPress(const eng::WorldPressEvent& e) override;

  protected:
    void onDestroy() override;
};

} // namespace CrocodileDentist

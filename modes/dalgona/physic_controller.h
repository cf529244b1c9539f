#pragma once
// The fragments of one part of a candy (the plate or the shape): held still as kinematic
// bodies during play, thrown apart as dynamic ones when the candy breaks.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"

namespace Dalgona_Candy {

class DalgonaCandy_PhysicController : public eng::ComponentOf<DalgonaCandy_PhysicController> {
  public:
    static constexpr int kFragmentLayer = 9; // fragments fly through each other

    std::vector<eng::Ref<eng::SceneObject>> objPhysics; // the fragments
    std::vector<eng::Vec3> defaultPosition;             // world, metres
    std::vector<eng::Vec3> defaultAngle;                // world Euler, degrees
    std::vector<eng::Ref<eng::Rigidbody>> rigids;

    // Every fragment back where it was, still, kinematic, its box collider off.
    void Reset();
    // Colliders on, dynamic, and a push of integer newtons in -100..99 on each axis.
    void Break(eng::Random& random);
    bool IsBroken() const { return broken_; }

  protected:
    void onCreate() override;

  private:
    bool broken_ = false;
};

} // namespace Dalgona_Candy

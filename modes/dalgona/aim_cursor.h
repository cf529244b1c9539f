#pragma once
// The needle's tip as a trigger. Each frame it sweeps its sphere along the path the tip took
// since the last frame, so a quick finger cannot skip a groove piece between physics steps,
// and reports every collider the sphere newly enters (as a trigger's enter) to the game
// controller: tag `path` a groove piece, tag `star` the shape.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace Dalgona_Candy {

class DalgonaCandy_AimCursor : public eng::ComponentOf<DalgonaCandy_AimCursor> {
  public:
    static constexpr int kTouchLayer = 8; // groove pieces and the shape's collider

    std::string path = "Path";
    std::string star = "Star";
    float radius = 0.02f; // metres; the tip's SphereCollider gives it when there is one

    // The tip jumped (set-up): forget the path and what it was touching, report nothing.
    void Teleport();
    // Sweeps from the last position to the current one now (the frame's late update does it).
    void Sweep();

  protected:
    void onStart() override;
    void onLateUpdate(float dt) override;

  private:
    eng::Vec3 last_{0};
    bool hasLast_ = false;
    std::vector<uint32_t> inside_; // collider ids at the last sample, sorted
    std::vector<uint32_t> nowIds_;
    std::vector<eng::Collider*> hits_;
};

} // namespace Dalgona_Candy

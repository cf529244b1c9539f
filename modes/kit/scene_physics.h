#pragma once
// A physics world for the mode scene when the run has none: made with the scene, gone with
// it. A run that keeps its own world makes this a no-op.
#include <memory>

#include "engine/core/object.h"
#include "engine/physics/physics_world.h"

namespace Quorrel::kit {

class ScenePhysics : public eng::Component {
  public:
    explicit ScenePhysics(eng::Engine& engine);
    ~ScenePhysics() override;
    std::unique_ptr<eng::Component> clone() const override;

    // Puts one on scene unless the engine already has a world.
    static void Ensure(eng::Scene& scene);

  private:
    std::unique_ptr<eng::PhysicsWorld> world_;
};

} // namespace Quorrel::kit

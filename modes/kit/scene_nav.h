#pragma once
// A navigation mesh for the mode scene: a nav system of its own, built from the walkable
// geometry the scene gives, made with the scene and gone with it. Path agents of the
// scene (NavAgentComponent) find it through the engine.
#include <memory>

#include "engine/core/object.h"
#include "engine/nav/nav_system.h"

namespace Quorrel::kit {

class SceneNav : public eng::Component {
  public:
    SceneNav(eng::Engine& engine, const eng::NavGeometry& geometry, const eng::NavBuildSettings& settings);
    ~SceneNav() override;
    std::unique_ptr<eng::Component> clone() const override;

    eng::NavSystem& system() { return *system_; }
    bool built() const { return status_ == eng::NavBuildStatus::Ok; }

    // A "SceneNav" object on scene holding the mesh of geometry (a failed build is logged
    // by the mesh; agents then stay where they are).
    static SceneNav* Build(eng::Scene& scene, const eng::NavGeometry& geometry,
                           const eng::NavBuildSettings& settings = {});

  private:
    std::unique_ptr<eng::NavSystem> system_;
    eng::NavBuildStatus status_ = eng::NavBuildStatus::EmptyGeometry;
};

} // namespace Quorrel::kit

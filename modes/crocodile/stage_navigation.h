#pragma once
// The stage's navigation mesh and its walkers, made with the scene and gone with it: a nav
// system of the scene's own, built from the stage's floor and the crocodile standing on
// it. Put it in the scene before anything that walks.
#include <memory>

#include "engine/core/object.h"
#include "engine/nav/nav_system.h"

namespace CrocodileDentist {

class StageNavigation : public eng::Component {
  public:
    StageNavigation(eng::Engine& engine, const eng::NavGeometry& geometry,
                    const eng::NavBuildSettings& settings);
    ~StageNavigation() override;
    std::unique_ptr<eng::Component> clone() const override;

    eng::NavSystem* system() const { return system_.get(); }

  private:
    std::unique_ptr<eng::NavSystem> system_;
};

} // namespace CrocodileDentist

/*
 * Owns a nav system that is made and built in the constructor, so built() has its answer at once;
 * Build hangs the component on a new scene object.
 */
#include "modes/kit/scene_nav.h"

#include "engine/core/scene.h"

namespace Quorrel::kit {

// system_ must stay declared before status_, whose initialiser calls build on it.
SceneNav::SceneNav(eng::Engine& engine, const eng::NavGeometry& geometry,
                   const eng::NavBuildSettings& settings)
    : system_(std::make_unique<eng::NavSystem>(engine)), status_(system_->build(geometry, settings)) {}

SceneNav::~SceneNav() = default;

// A copy never owns a system of its own.
std::unique_ptr<eng::Component> SceneNav::clone() const {
    struct Empty : eng::ComponentOf<Empty> {};
    return std::make_unique<Empty>();
}

SceneNav* SceneNav::Build(eng::Scene& scene, const eng::NavGeometry& geometry,
                          const eng::NavBuildSettings& settings) {
    return scene.create("SceneNav")->add<SceneNav>(scene.engine(), geometry, settings);
}

} // namespace Quorrel::kit

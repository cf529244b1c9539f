/*
 * Builds the stage's navigation mesh as the component is constructed, in a nav system the
 * component owns and hands out through system().
 */
#include "modes/crocodile/stage_navigation.h"

#include "engine/core/log.h"

namespace CrocodileDentist {

StageNavigation::StageNavigation(eng::Engine& engine, const eng::NavGeometry& geometry,
                                 const eng::NavBuildSettings& settings)
    : system_(std::make_unique<eng::NavSystem>(engine)) {
    const eng::NavBuildStatus status = system_->build(geometry, settings);
    // A failed build is logged and nothing more: system_ stays set, so a non-null system() does
    // not prove that there is a mesh.
    if (status != eng::NavBuildStatus::Ok)
        eng::log::error("crocodile stage: no navigation mesh ({}); the contestants stay seated",
                        eng::navBuildStatusName(status));
}

StageNavigation::~StageNavigation() = default;

// A copy never owns a nav system of its own.
std::unique_ptr<eng::Component> StageNavigation::clone() const {
    struct Empty : eng::ComponentOf<Empty> {};
    return std::make_unique<Empty>();
}

} // namespace CrocodileDentist

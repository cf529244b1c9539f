/*
 * Swaps the shared physics world's solver passes and layer-pair filters for this component's own
 * on enable, and puts the earlier values back on disable.
 */
#include "modes/nightkilling/night_physics.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace NightKilling {

void NightPhysics::onEnable() {
    eng::PhysicsWorld* w = eng::PhysicsWorld::of(engine());
    if (!w) return;
    previousIterations_ = w->solverIterations();
    w->setSolverIterations(solverIterations);
    previouslyApart_.clear();
    for (const auto& [a, b] : apartLayers) {
        previouslyApart_.push_back(w->layersIgnored(a, b));
        w->ignoreLayerCollision(a, b, true);
    }
}

void NightPhysics::onDisable() {
    eng::PhysicsWorld* w = eng::PhysicsWorld::of(engine());
    // Zero means nothing is saved, so a disable without an enable before it, or a second one in a
    // row, leaves the world alone.
    if (!w || previousIterations_ == 0) return;
    w->setSolverIterations(previousIterations_);
    for (size_t i = 0; i < apartLayers.size() && i < previouslyApart_.size(); ++i)
        w->ignoreLayerCollision(apartLayers[i].first, apartLayers[i].second, previouslyApart_[i]);
    previousIterations_ = 0;
}

} // namespace NightKilling

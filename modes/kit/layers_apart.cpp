/*
 * Saves each listed pair's ignore flag on enable, sets it, and puts the saved flags back on
 * disable; pairs must stay unchanged in between, since before_ matches it by index.
 */
#include "modes/kit/layers_apart.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace Quorrel::kit {

void LayersApart::onEnable() {
    eng::PhysicsWorld* world = eng::PhysicsWorld::of(engine());
    // Cleared before the world check, so that without a world onDisable finds nothing to restore.
    before_.clear();
    if (!world) return;
    for (const auto& [a, b] : pairs) {
        before_.push_back(world->layersIgnored(a, b));
        world->ignoreLayerCollision(a, b, true);
    }
}

void LayersApart::onDisable() {
    eng::PhysicsWorld* world = eng::PhysicsWorld::of(engine());
    if (!world) return;
    // Restored last pair first: a pair named twice ends as it was.
    for (size_t i = std::min(pairs.size(), before_.size()); i-- > 0;)
        world->ignoreLayerCollision(pairs[i].first, pairs[i].second, before_[i]);
    before_.clear();
}

} // namespace Quorrel::kit

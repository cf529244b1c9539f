/*
 * Creates a physics world only if the engine has none; an existing world is left as it is and
 * stays with its owner.
 */
#include "modes/kit/scene_physics.h"

#include "engine/core/scene.h"

namespace Quorrel::kit {

// Checks for itself, though Ensure has already done so, because the constructor is public; world_
// stays null when a world exists.
ScenePhysics::ScenePhysics(eng::Engine& engine) {
    if (!eng::PhysicsWorld::of(engine)) world_ = std::make_unique<eng::PhysicsWorld>(engine);
}

ScenePhysics::~ScenePhysics() = default;

// A copy never owns a world of its own.
std::unique_ptr<eng::Component> ScenePhysics::clone() const {
    struct Empty : eng::ComponentOf<Empty> {};
    return std::make_unique<Empty>();
}

void ScenePhysics::Ensure(eng::Scene& scene) {
    if (eng::PhysicsWorld::of(scene.engine())) return;
    scene.create("ScenePhysics")->add<ScenePhysics>(scene.engine());
}

} // namespace Quorrel::kit

#pragma once
// A small world for gameplay tests: an engine with physics (no gravity unless asked),
// contestants on the animation-only puppet unless the ragdoll is asked for,
// the render world, the authored skin table and the contestant and effect templates,
// and one empty scene to spawn into. Frames step at 1/60 s.
#include <memory>
#include <string>

#include "data/tables/skin_config.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_world.h"
#include "gameplay/character/avatar_template.h"
#include "gameplay/character/character.h"
#include "gameplay/character/shell_link.h"
#include "gameplay/effects/effect_templates.h"

namespace gameplay_test {

inline const Data::SkinConfigs& authoredSkins() {
    static const Data::SkinConfigs table = [] {
        eng::Resources::global().setAssetRoot(QUORREL_SOURCE_DIR "/assets");
        return Data::SkinConfigs::Load(QUORREL_SOURCE_DIR "/assets");
    }();
    return table;
}

struct World {
    eng::Engine engine;
    eng::PhysicsWorld physics;
    eng::RenderWorld render{engine};
    eng::Scene* scene = nullptr;

    explicit World(eng::Vec3 gravity = {0, 0, 0}, bool ragdoll = false)
        : physics(engine, eng::PhysicsWorldDef{.gravity = gravity}) {
        const Data::SkinConfigs& table = authoredSkins();
        Quorrel::ShellLink::unbind();
        Quorrel::ShellLink::localSkinConfigs() = table;
        Quorrel::ShellLink::localSkinId = 13;
        Quorrel::ShellLink::localOutfit = 0;
        Quorrel::ShellLink::localMode = ModeName::RedLightGreenLight;
        Quorrel::registerCharacterTemplates(table, {.ragdoll = ragdoll});
        Quorrel::registerEffectTemplates();
        eng::SceneRegistry::global().add("GameplayTest", 50, [](eng::Scene&) {});
        scene = engine.scenes().loadImmediate("GameplayTest");
    }

    // A floor for bodies that fall: its top at y = 0.
    void addFloor() {
        eng::SceneObject* floor = scene->create("FloorCollider");
        floor->setPosition({0, -0.5f, 0});
        floor->add<eng::BoxCollider>(eng::Vec3{200, 1, 200});
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.tick(1.0 / 60.0);
    }
    Quorrel::Character* spawn(const eng::Vec3& at = {0, 0, 0}, const eng::Quat& rotation = eng::Quat(1, 0, 0, 0)) {
        return Quorrel::Character::Spawn(*scene, at, rotation);
    }
};

} // namespace gameplay_test

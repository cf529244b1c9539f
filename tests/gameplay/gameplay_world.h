#pragma once
// A small world for gameplay tests: an engine with physics (no gravity unless asked),
// contestants on the animation-only puppet unless the ragdoll is asked for,
// the render world, audio on the null device, the authored skin table and the
// contestant and effect templates, and one empty scene to spawn into. The shell's state
// the avatars read is the real one: its run values reset, the skin table loaded, and a
// GameManager holding the player's record on an inactive object (so its start-up never
// runs), answering through the shell's mode services. Frames step at 1/60 s.
#include <memory>
#include <string>

#include "data/tables/skin_config.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_world.h"
#include "gameplay/character/avatar_template.h"
#include "gameplay/character/character.h"
#include "gameplay/effects/effect_templates.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "shell/game/shell_mode_services.h"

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
    eng::AudioSystem audio{engine, {.backend = eng::AudioBackend::Null}};
    eng::Scene* scene = nullptr;
    Quorrel::GameManager* shell = nullptr; // the player's record: shell->userData
    Quorrel::ShellModeServices services;   // the avatars ask the shell through it

    explicit World(eng::Vec3 gravity = {0, 0, 0}, bool ragdoll = false)
        : physics(engine, eng::PhysicsWorldDef{.gravity = gravity}) {
        const Data::SkinConfigs& table = authoredSkins();
        Quorrel::GameManager::ResetRunState();
        Quorrel::ModeServices::Set(&services);
        Quorrel::GlobalInfo::SkinConfigs = table;
        Quorrel::registerCharacterTemplates(table, {.ragdoll = ragdoll});
        Quorrel::registerEffectTemplates();
        eng::SceneRegistry::global().add("GameplayTest", 50, [](eng::Scene&) {});
        scene = engine.scenes().loadImmediate("GameplayTest");
        eng::SceneObject* gm = scene->create(Quorrel::GameManager::kSingletonName);
        gm->setActive(false);
        shell = gm->add<Quorrel::GameManager>();
    }

    // A floor for bodies that fall: its top at y = 0.
    void addFloor() {
        eng::SceneObject* floor = scene->create("FloorCollider");
        floor->setPosition({0, -0.5f, 0});
        floor->add<eng::BoxCollider>(eng::Vec3{200, 1, 200});
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.tick(1.0 / 60.0);
    }
    Quorrel::Character* spawn(const eng::Vec3& at = {0, 0, 0},
                              const eng::Quat& rotation = eng::Quat(1, 0, 0, 0)) {
        return Quorrel::Character::Spawn(*scene, at, rotation);
    }
};

} // namespace gameplay_test

/*
 * Builds a complete small match in a test scene and records what the arena reports, so that tests
 * can drive fights and count the outcomes. The constructor only creates and connects things;
 * begin() has the arena set up its fighters and then opens play, so player() and enemy() are of
 * use only after that or after a direct Initialize. During a match the arena asks the mode for its
 * phase and reports kills, sounds and results back to it. Time moves only when a test steps the
 * world, directly or through seconds().
 */
#pragma once
// A small arena for the arena kit's tests: the gameplay test world (no gravity, the
// animation-only puppet) with a shaking camera, an arena and a mode that records what the
// arena tells it, a player template and an opponent template (each with a melee weapon),
// spawn points and a running area. Opponents face the player across the arena's z axis.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/resources.h"
#include "engine/render/components.h"
#include "gameplay/arena/arena_controller.h"
#include "gameplay/arena/fighter_template.h"
#include "gameplay/effects/effect_templates.h"
#include "gameplay/gameplay_world.h"
#include <glm/gtc/matrix_transform.hpp>

namespace arena_test {

using namespace Quorrel::Arena;

// A component as well as an ArenaMode: it sits on the arena's own object in the scene, while the
// arena gets it through Bind.
class RecordingMode : public eng::ComponentOf<RecordingMode>, public ArenaMode {
  public:
    // Starts as Ready. begin() moves it to Play and ArenaEnded() to End; a test may also set it
    // directly to play the mode's part.
    Quorrel::ModeGameState phase = Quorrel::ModeGameState::Ready;
    // Plain totals of the calls received. Nothing here sets them back, so they run on across a
    // restart.
    int won = 0, lost = 0, ended = 0, kills = 0;
    // The transparent comparison lets played() search with a string_view without building a
    // string.
    std::map<std::string, int, std::less<>> sounds;

    FighterLook LookOf(PlayerType type, int index) override {
        return {std::nullopt, type == PlayerType::Player ? "" : "Bot " + std::to_string(index)};
    }
    Quorrel::ModeGameState ArenaPhase() const override { return phase; }
    void ArenaEnded() override {
        // The phase changes within the call, so the arena's next question about it is already
        // answered with End.
        phase = Quorrel::ModeGameState::End;
        ++ended;
    }
    void ArenaKill(Fighter&) override { ++kills; }
    void ArenaWon() override { ++won; }
    void ArenaLost() override { ++lost; }
    void ArenaSound(std::string_view name, const eng::Vec3&, float, float) override {
        ++sounds[std::string(name)];
    }
    int played(std::string_view name) const {
        // find() leaves the map as it is, and a sound never heard counts as 0.
        const auto it = sounds.find(name);
        return it == sounds.end() ? 0 : it->second;
    }
};

// Tests fill this by field name, and C++ wants such names in declaration order, so moving a field
// can break their setups.
struct ArenaSetup {
    int enemies = 1;
    int spawnPoints = 3;
    float duration = 30;  // s
    float damage = 4;     // per melee hit
    float enemyZ = 6;     // m, the spawn row
    bool ragdoll = false; // fighters on the active ragdoll, with gravity and a floor
};

// The pointers lead to objects in world's scene and are good only as long as this struct lives.
struct ArenaWorld {
    gameplay_test::World world;
    ArenaController* arena = nullptr;
    RecordingMode* mode = nullptr;
    CameraController* camera = nullptr;
    eng::CameraNoise* noise = nullptr;
    eng::SceneObject* spawns = nullptr;

    explicit ArenaWorld(const ArenaSetup& setup = {})
        : world(setup.ragdoll ? eng::Vec3(0, -9.81f, 0) : eng::Vec3(0), setup.ragdoll) {
        eng::Scene& s = *world.scene;
        if (setup.ragdoll) world.addFloor();
        eng::SceneObject* cam = s.create("ArenaCamera");
        auto* vcam = cam->add<eng::VirtualCamera>();
        vcam->body = eng::CameraBody::Framing;
        noise = cam->add<eng::CameraNoise>();
        // These are the resting values that the camera tests expect to see again after a shake.
        noise->amplitudeGain = 0.1f;
        noise->frequencyGain = 1;
        camera = cam->add<CameraController>();
        camera->distanceRange = CameraDistanceRange{10, 15};

        eng::SceneObject* a = s.create("Arena");
        arena = a->add<ArenaController>();
        mode = a->add<RecordingMode>();
        arena->Bind(*mode);
        arena->cameraController = camera;
        arena->totalEnemies = setup.enemies;
        eng::Resources& res = eng::Resources::global();
        arena->templateHitBlood = res.loadTemplate(Quorrel::effects::BloodSpray);
        arena->templateBulletImpact = res.loadTemplate(Quorrel::effects::BulletImpact);

        eng::SceneObject* start = s.create("Start");
        arena->startPosition = start;
        spawns = s.create("Spawns");
        for (int i = 0; i < setup.spawnPoints; ++i) {
            eng::SceneObject* p = s.create("Spawn", spawns);
            // Centres the row on x = 0 with 3 m between points: three points give -3, 0 and 3, two
            // give -1.5 and 1.5, and one gives 0.
            p->setPosition({(static_cast<float>(i) - static_cast<float>(setup.spawnPoints - 1) / 2) * 3, 0,
                            setup.enemyZ});
            // Half a turn, so that opponents look back along z toward the start.
            p->setEuler({0, 180, 0});
        }
        arena->spawnParent = spawns;
        eng::SceneObject* area = s.create("RunningArea");
        area->setPosition({0, 0, 4});
        arena->enemyRunningArea = area;
        // Around the centre at z = 4 this covers x from -10 to 10 and z from -4 to 12. The zero
        // height keeps targets on the ground.
        arena->runningAreaSize = {20, 0, 16};

        // The two templates mirror each other: the weapon's enemy tag and type must match the
        // other side's body, or its hits are refused.
        arena->templatePlayer =
            fighterTemplate("PlayerTemplate", "Player", "Enemy", PlayerType::BOT, setup.damage);
        arena->templateEnemy =
            fighterTemplate("EnemyTemplate", "Enemy", "Player", PlayerType::Player, setup.damage);
    }

    const eng::SceneObject* fighterTemplate(const char* name, const char* tag, const char* enemyTag,
                                            PlayerType enemyType, float damage) {
        Fighter* f = BuildFighterTemplate(*world.scene, name, {.bodyTag = tag});
        MeleeWeaponDef weapon;
        // A plain stick, its grip at the origin.
        weapon.mesh = std::make_shared<eng::Mesh>();
        weapon.mesh->append(*eng::meshes::box({0.05f, 0.8f, 0.05f}),
                            glm::translate(eng::Mat4(1.0f), eng::Vec3(0, 0.3f, 0)));
        weapon.material = eng::makeMaterial(eng::Color::rgb(0xc8904f));
        // The second swing sets its own duration of 0.4 s, while the first keeps the default.
        weapon.swings = {{"Melee_Swing_1"}, {"Melee_Swing_2", 0.4f}};
        weapon.enemyTag = enemyTag;
        weapon.enemyType = enemyType;
        weapon.damage = damage;
        AttachMeleeWeapon(*world.scene, *f, weapon);
        return f->object();
    }

    Fighter& player() { return *arena->playerController; }
    // The index is not checked, so it has to be below the number of enemies in the setup.
    Fighter& enemy(size_t i = 0) { return *arena->enemies[i]; }
    void begin() {
        // The fighters are placed while the phase is still what it was before, and play opens only
        // once they stand.
        arena->Initialize();
        mode->phase = Quorrel::ModeGameState::Play;
    }
    // Converts at 60 steps a second. Rounding keeps a product just under a whole number from
    // losing a step: 0.9 s is 54 steps, and 0 s asks for none.
    void seconds(float s) { world.step(static_cast<int>(std::lround(s * 60))); }
};

} // namespace arena_test

#include "engine/core/scene.h"
#include "engine/render/components.h"
#include "gameplay/character/character.h"
#include "modes/kit/contestant.h"
#include "modes/kit/mode_registry.h"
#include "modes/kit/mode_sounds.h"
#include "modes/kit/scene_physics.h"
#include "modes/kit/stage.h"
#include "modes/slappaper/game_controller.h"
#include "modes/slappaper/slappaper_mode.h"
#include "modes/slappaper/ui_controller.h"

namespace SlapPaper {

namespace {

namespace kit = Quorrel::kit;

using eng::Color;
using eng::Vec3;

// --- authored values (metres, degrees)
const Vec3 kPlayerAt{0, 0, -0.8f};
const Vec3 kOpponentAt{0, 0, 0.8f};
const Vec3 kTargetTileAt{0, 0.025f, -0.12f}; // the opponent's tile, on the ground in reach
const Vec3 kTileSize{0.3f, 0.045f, 0.3f};
const Vec3 kHeldAt{0, -0.1f, 0.05f}; // the player's tile in the right hand (hand bone space)
const Vec3 kHeldEuler{80, 0, 0};
// Each shot: where the camera stands, what it looks at, and a roll for punch.
struct Shot {
    Vec3 position;
    Vec3 lookAt;
    float roll;
};
const Shot kShot1{{4.3f, 1.7f, -1.7f}, {0, 0.85f, 0.1f}, 0};      // both of them, face to face
const Shot kShot2{{0.8f, 1.9f, -2.3f}, {-0.1f, 0.75f, 0.55f}, 0}; // over the player's shoulder
const Shot kShot3{{1.75f, 0.5f, 1.4f}, {0, 0.6f, -0.45f}, -8};    // low at the tiles, up at the slam
constexpr float kFieldOfView = 50;

constexpr kit::ModeSound kSounds[] = {{.name = "slap", .clip = "slap"}}; // the tile slams down

const Color kFloor = Color::rgb(0xb9b4ac);    // concrete
const Color kMat = Color::rgb(0xf2c14e);      // the yellow ring they stand in
const Color kWall = Color::rgb(0x7cc4e8);     // sky-blue backdrop
const Color kWallBand = Color::rgb(0xef6fa8); // pink band
const Color kPlayerTile = Color::rgb(0xe0483d);
const Color kTargetTile = Color::rgb(0x3d7be0);

// A folded paper tile: a square with the fold lines across its top.
eng::SceneObject* tile(eng::Scene& scene, eng::SceneObject* parent, const std::string& name,
                       const Color& color) {
    eng::SceneObject* t = kit::Solid(scene, parent, name, eng::meshes::box(kTileSize), color, {0, 0, 0});
    const Color fold{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, 1};
    auto line = eng::meshes::box({kTileSize.x * 1.32f, 0.006f, 0.02f});
    for (int i = 0; i < 2; ++i) {
        for (float side : {1.0f, -1.0f}) {
            eng::SceneObject* l =
                kit::Solid(scene, t, "Fold", line, fold, {0, side * (kTileSize.y * 0.5f + 0.002f), 0});
            l->setLocalEuler({0, i == 0 ? 45.0f : -45.0f, 0});
            l->setLocalScale({0.98f, 1, 1});
        }
    }
    return t;
}

eng::SceneObject* shotMarker(eng::Scene& scene, const std::string& name, const Shot& s) {
    eng::SceneObject* o = scene.create(name);
    o->setPosition(s.position);
    o->setRotation(eng::lookRotation(s.lookAt - s.position) * eng::eulerDegrees({0, 0, s.roll}));
    return o;
}

} // namespace

void BuildScene(eng::Scene& scene, const Def& def) {
    kit::EnsureTemplates();
    kit::ScenePhysics::Ensure(scene);
    // Stage.
    eng::SceneObject* stage = scene.create("Stage");
    kit::Solid(scene, stage, "Floor", eng::meshes::plane({40, 40}), kFloor, {0, 0, 0});
    // What the contestants stand on.
    kit::BoxWall(scene, stage, "Ground", {40, 1, 40}, {0, -0.5f, 0});
    kit::Solid(scene, stage, "Mat", eng::meshes::cylinder(1.9f, 0.02f, 32), kMat, {0, 0.01f, 0});
    kit::Solid(scene, stage, "MatInner", eng::meshes::cylinder(1.7f, 0.022f, 32), Color::rgb(0xf7dc8c),
               {0, 0.012f, 0});
    kit::Solid(scene, stage, "Wall", eng::meshes::box({30, 8, 0.4f}), kWall, {0, 4, 5.5f});
    kit::Solid(scene, stage, "WallBand", eng::meshes::box({30, 0.6f, 0.1f}), kWallBand, {0, 1.6f, 5.27f});
    kit::Solid(scene, stage, "WallSide", eng::meshes::box({0.4f, 8, 30}), kWall, {-5.5f, 4, 0});
    kit::Solid(scene, stage, "WallSideBand", eng::meshes::box({0.1f, 0.6f, 30}), kWallBand,
               {-5.27f, 1.6f, 0});

    // The two contestants, face to face (dressed by the controller at each set-up).
    Quorrel::Character* player = Quorrel::Character::Spawn(scene, kPlayerAt, eng::Quat(1, 0, 0, 0));
    Quorrel::Character* opponent =
        Quorrel::Character::Spawn(scene, kOpponentAt, eng::eulerDegrees({0, 180, 0}));
    if (player) player->object()->setName("Player");
    if (opponent) opponent->object()->setName("Opponent");

    // The player's tile rides in the right hand; the opponent's waits on the ground.
    eng::SceneObject* hand = player ? player->figure()->findDeep("Hand_R") : nullptr;
    eng::SceneObject* held = tile(scene, hand, "PlayerTile", kPlayerTile);
    held->setLocalPosition(kHeldAt);
    held->setLocalEuler(kHeldEuler);
    eng::SceneObject* target = tile(scene, nullptr, "TargetTile", kTargetTile);
    target->setPosition(kTargetTileAt);

    // Paper scraps of the slap: the pool's template, never shown itself.
    eng::SceneObject* scrap =
        kit::Solid(scene, nullptr, "PaperScrap", eng::meshes::box({0.07f, 0.01f, 0.05f}),
                   Color::rgb(0xfdfdf6), {0, 0, 0});
    scrap->setActive(false);

    eng::SceneObject* s1 = shotMarker(scene, "transCame1", kShot1);
    eng::SceneObject* s2 = shotMarker(scene, "transCame2", kShot2);
    eng::SceneObject* s3 = shotMarker(scene, "transCame3", kShot3);
    eng::Camera* cam = kit::BuildCamera(
        scene, {.position = s1->position(), .rotation = s1->rotation(), .fieldOfView = kFieldOfView});

    eng::SceneObject* canvas = BuildUi(scene, def);

    eng::SceneObject* game = scene.create("GameController");
    auto* sounds = game->add<kit::ModeSounds>(kSounds);
    auto* c = game->add<SlapPaper_GameController>();
    c->def = def;
    c->sounds = sounds;
    c->transCame1 = s1;
    c->transCame2 = s2;
    c->transCame3 = s3;
    c->transMainCamera = cam->object();
    c->ui = canvas->get<SlapPaper_UiController>();
    c->player = player;
    c->opponent = opponent;
    c->playerTile = held;
    c->targetTile = target;
    c->scrapTemplate = scrap;
}

void Register() {
    kit::RegisterMode(kSceneName, ModeName::Game12, BuildScene, MakeRandomPlayer);
}

} // namespace SlapPaper

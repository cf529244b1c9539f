#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/components.h"
#include "modes/kit/armed_guards.h"
#include "modes/kit/contestant.h"
#include "modes/kit/mode_registry.h"
#include "modes/kit/mode_sounds.h"
#include "modes/kit/scene_physics.h"
#include "modes/kit/stage.h"
#include "modes/marbles/game_controller.h"
#include "modes/marbles/hud.h"
#include "modes/marbles/input_manager.h"
#include "modes/marbles/marble_art.h"
#include "modes/marbles/marble_controller.h"
#include "modes/marbles/marbles_mode.h"
#include "modes/marbles/player_controller.h"

namespace ShootingMarble {

namespace {

namespace kit = Quorrel::kit;
using eng::Color;
using eng::SceneObject;
using eng::Vec3;

// --- authored values (metres, degrees)
constexpr float kAlleyHalfWidth = 1.6f;
constexpr float kAlleyBack = -2.2f, kAlleyEnd = 7.2f; // z of the alley's two ends
constexpr float kHoleHalf = 0.25f;                    // the hole is a square of 0.5 m
constexpr float kHoleDepth = 0.06f;                   // the floor's thickness over the pit
constexpr float kGoalInset = 0.05f, kGoalTop = 0.0f;  // the goal inside the hole's walls, under its mouth
constexpr float kBoardHeight = 0.3f, kBoardThickness = 0.12f;
constexpr float kEndBoardHeight = 1.2f; // high enough that a flick too hard comes back
const Vec3 kStart{0, 0.3f, 0};
const Vec3 kPlayerAt{-1.05f, 0, -0.9f}, kEnemyAt{1.05f, 0, -0.9f};
const Vec3 kPlayerBowl{-0.65f, 0.06f, -0.35f}, kEnemyBowl{0.65f, 0.06f, -0.35f};
constexpr float kCameraPitch = 20;
const Vec3 kDeathCamAt{0, 2.3f, 5.4f}, kDeathCamLook{0, 1.0f, -1.0f};
const eng::Fog kFog{.mode = eng::FogMode::Linear, .color = Color::rgb(0xe9dcc4), .start = 14, .end = 60};

const Color kDirt = Color::rgb(0xb78a5b);
const Color kDirtDark = Color::rgb(0x8c6340);
const Color kPit = Color::rgb(0x2a1c12);
const Color kRim = Color::rgb(0x5d4029);
const Color kBoard = Color::rgb(0x9b6a3c);
const Color kYard = Color::rgb(0xd8c39e);
const Color kWall = Color::rgb(0x7ec8ee);
const Color kWallBand = Color::rgb(0xef6fa8);
const Color kBowlPlayer = Color::rgb(0xffc21a), kBowlEnemy = Color::rgb(0x2f7de1);

constexpr kit::ModeSound kSounds[] = {
    {.name = "shot", .clip = "gunshot"},                          // a guard fires
    {.name = "marble_hit", .clip = "marble_hit", .volume = 0.8f}, // two marbles knock
    {.name = "collect", .clip = "coin", .volume = 0.8f},          // the player takes the field
    {.name = "lost", .clip = "whoosh", .volume = 0.7f},           // the opponent takes it
};

// A box that is both seen and solid (a slab of the alley, a board).
SceneObject* slab(eng::Scene& s, SceneObject* parent, const char* name, const Vec3& min, const Vec3& max,
                  const Color& colour) {
    const Vec3 size = max - min, centre = (min + max) * 0.5f;
    SceneObject* o = kit::Solid(s, parent, name, eng::meshes::box(size), colour, centre);
    o->add<eng::BoxCollider>(size);
    return o;
}

// The alley: packed dirt with a square hole and a pit under it, low boards down both sides
// and across the far end, a sandy yard and a wall around it.
void buildAlley(eng::Scene& s, const Def& def) {
    SceneObject* alley = s.create("Alley");
    const float w = kAlleyHalfWidth, hz = def.holeDistance, h = kHoleHalf, d = kHoleDepth;
    const float t = kBoardThickness, b = kBoardHeight;
    slab(s, alley, "FloorNear", {-w, -d, kAlleyBack}, {w, 0, hz - h}, kDirt);
    slab(s, alley, "FloorFar", {-w, -d, hz + h}, {w, 0, kAlleyEnd}, kDirt);
    slab(s, alley, "FloorLeft", {-w, -d, hz - h}, {-h, 0, hz + h}, kDirt);
    slab(s, alley, "FloorRight", {h, -d, hz - h}, {w, 0, hz + h}, kDirt);
    slab(s, alley, "PitBottom", {-h, -d - 0.2f, hz - h}, {h, -d, hz + h}, kPit);
    // A dark lip round the hole so it reads from the start point.
    const float lip = 0.06f;
    const Color rim = kRim;
    kit::Solid(s, alley, "RimNear", eng::meshes::box({2 * (h + lip), 0.01f, lip}), rim,
               {0, 0.004f, hz - h - lip / 2});
    kit::Solid(s, alley, "RimFar", eng::meshes::box({2 * (h + lip), 0.01f, lip}), rim,
               {0, 0.004f, hz + h + lip / 2});
    kit::Solid(s, alley, "RimLeft", eng::meshes::box({lip, 0.01f, 2 * h}), rim, {-h - lip / 2, 0.004f, hz});
    kit::Solid(s, alley, "RimRight", eng::meshes::box({lip, 0.01f, 2 * h}), rim, {h + lip / 2, 0.004f, hz});
    // The pit's walls look deep and dark from above.
    kit::Solid(s, alley, "PitShade", eng::meshes::box({2 * h - 0.01f, d - 0.02f, 2 * h - 0.01f}),
               Color::rgb(0x3b2818), {0, -d / 2 - 0.011f, hz});
    // The goal: the pit below the mouth of the hole, kept clear of its lip so that a marble
    // resting on the edge is not in, while one crossing the mouth dips into it.
    SceneObject* goal = s.create("Goal", alley);
    goal->setTag(MarbleController::kGoalTag);
    goal->setPosition({0, -(d + kGoalTop) / 2, hz});
    goal->add<eng::BoxCollider>(Vec3(2 * (h - kGoalInset), d - kGoalTop, 2 * (h - kGoalInset)))
        ->setTrigger(true);
    // Stripes of darker dirt across the alley, to read distance by.
    for (int i = 1; i <= 3; ++i)
        kit::Solid(s, alley, "Groove", eng::meshes::box({2 * w - 0.1f, 0.004f, 0.05f}), kDirtDark,
                   {0, 0.002f, float(i) * hz / 4});
    slab(s, alley, "BoardLeft", {-w - t, -d, kAlleyBack}, {-w, b, kAlleyEnd + t}, kBoard);
    slab(s, alley, "BoardRight", {w, -d, kAlleyBack}, {w + t, b, kAlleyEnd + t}, kBoard);
    slab(s, alley, "BoardEnd", {-w, -d, kAlleyEnd}, {w, kEndBoardHeight, kAlleyEnd + t}, kBoard);
    // The yard the alley lies in, and a wall behind it all.
    // The yard round the alley (never under it: the pit shows through the hole).
    const float yardW = 20, yardBack = -18, yardEnd = 22, side = w + t;
    kit::Solid(s, alley, "YardLeft", eng::meshes::plane({yardW - side, yardEnd - yardBack}), kYard,
               {-(side + yardW) / 2, -0.01f, (yardBack + yardEnd) / 2});
    kit::Solid(s, alley, "YardRight", eng::meshes::plane({yardW - side, yardEnd - yardBack}), kYard,
               {(side + yardW) / 2, -0.01f, (yardBack + yardEnd) / 2});
    kit::Solid(s, alley, "YardBack", eng::meshes::plane({2 * side, kAlleyBack - yardBack}), kYard,
               {0, -0.01f, (yardBack + kAlleyBack) / 2});
    kit::Solid(s, alley, "YardEnd", eng::meshes::plane({2 * side, yardEnd - kAlleyEnd - t}), kYard,
               {0, -0.01f, (yardEnd + kAlleyEnd + t) / 2});
    // The yard's ground stops short of the hole on both sides, so nothing fills the pit.
    const float nearEnd = hz - h - 0.2f, farStart = hz + h + 0.2f, yard = 20;
    kit::BoxWall(s, alley, "GroundNear", {2 * yard, 1, nearEnd + yard}, {0, -0.51f, (nearEnd - yard) / 2});
    kit::BoxWall(s, alley, "GroundFar", {2 * yard, 1, yard - farStart}, {0, -0.51f, (farStart + yard) / 2});
    // Beside the alley the ground runs on past the hole, so a marble that jumps a board lands.
    const float strip = farStart - nearEnd, out = w + t;
    for (float sx : {-1.0f, 1.0f})
        kit::BoxWall(s, alley, "GroundBeside", {yard - out, 1, strip},
                     {sx * (out + yard) / 2, -0.51f, (nearEnd + farStart) / 2});
    kit::Solid(s, alley, "WallFar", eng::meshes::box({30, 6, 0.4f}), kWall, {0, 3, 12});
    kit::Solid(s, alley, "WallFarBand", eng::meshes::box({30, 0.6f, 0.1f}), kWallBand, {0, 1.4f, 11.77f});
    kit::Solid(s, alley, "WallBack", eng::meshes::box({30, 6, 0.4f}), kWall, {0, 3, -7});
}

// Where every shot starts (a wooden peg under it) and the two sides' bowls.
void buildStart(eng::Scene& s, GameController& game) {
    SceneObject* start = s.create("StartPosition");
    start->setPosition(kStart);
    kit::Solid(s, nullptr, "Peg", eng::meshes::cylinder(0.035f, kStart.y - 0.09f, 12), kBoard,
               {kStart.x, (kStart.y - 0.09f) / 2, kStart.z});
    kit::Solid(s, nullptr, "Line", eng::meshes::box({2 * kAlleyHalfWidth, 0.006f, 0.06f}),
               Color::rgb(0xf4f1ea), {0, 0.003f, kStart.z + 0.25f});
    SceneObject* p = s.create("playerCollectPosition");
    p->setPosition(kPlayerBowl + Vec3(0, 0.05f, 0));
    SceneObject* e = s.create("enemyCollectPosition");
    e->setPosition(kEnemyBowl + Vec3(0, 0.05f, 0));
    kit::Solid(s, nullptr, "PlayerBowl", eng::meshes::cylinder(0.16f, 0.12f, 20), kBowlPlayer, kPlayerBowl);
    kit::Solid(s, nullptr, "EnemyBowl", eng::meshes::cylinder(0.16f, 0.12f, 20), kBowlEnemy, kEnemyBowl);
    game.startPosition = start;
    game.playerCollectPosition = p;
    game.enemyCollectPosition = e;
}

PlayerController* buildContestant(eng::Scene& s, const char* name, const Vec3& at, PlayerType type) {
    SceneObject* root = s.create(name);
    root->setPosition(at);
    auto* pc = root->add<PlayerController>();
    pc->playerType = type;
    const kit::ContestantParts parts = kit::BuildContestant(s, root);
    pc->character = parts.character;
    pc->nameTag = parts.nameTag;
    pc->hitBlood = parts.hitBlood;
    pc->deadBlood = parts.deadBlood;
    return pc;
}

void buildCamera(eng::Scene& s, GameController& game) {
    SceneObject* rig = s.create("camTarget");
    rig->setPosition(kStart);
    eng::Camera* cam = kit::BuildCamera(s, {.position = kStart + game.cameraOffset,
                                            .rotation = eng::eulerDegrees({kCameraPitch, 0, 0}),
                                            .fieldOfView = 60,
                                            .farClip = 120});
    SceneObject* death = s.create("deathCam");
    death->setPosition(kDeathCamAt);
    death->setRotation(eng::lookRotation(kDeathCamLook - kDeathCamAt));
    game.camTarget = rig;
    game.camera = cam;
    game.deathCam = death;
}

} // namespace

void BuildScene(eng::Scene& s, const Def& def) {
    kit::EnsureTemplates();
    kit::ScenePhysics::Ensure(s);
    kit::BuildSceneLook(s, kFog);
    kit::BuildSun(s, {.direction = {-0.35f, -0.85f, 0.4f}});
    buildAlley(s, def);

    SceneObject* controllerObject = s.create("GameController");
    controllerObject->setActive(false); // wired first, then woken
    auto* game = controllerObject->add<GameController>();
    game->def = def;
    game->sounds = controllerObject->add<kit::ModeSounds>(kSounds);
    buildCamera(s, *game);
    buildStart(s, *game);
    game->player = buildContestant(s, "Player", kPlayerAt, PlayerType::Player);
    game->enemy = buildContestant(s, "Enemy", kEnemyAt, PlayerType::BOT);

    // The guard on the player's side shoots the player, the other one the opponent.
    const kit::GuardSpot spots[] = {{{-2.3f, 0, -2.4f}, kPlayerAt}, {{2.3f, 0, -2.4f}, kEnemyAt}};
    kit::ArmedGuards* guards = kit::BuildArmedGuards(s, spots);
    guards->sounds = game->sounds;
    guards->turnSeconds = 0.5f;
    guards->shootState = "Rifle_ShootBurst";
    game->guards = guards;

    game->marblePlayerTemplates = BuildMarbleTemplates(s, true, def.goalRestSeconds);
    game->marbleEnemyTemplates = BuildMarbleTemplates(s, false, def.goalRestSeconds);

    SceneObject* inputObject = s.create("InputManager");
    auto* input = inputObject->add<InputManager>();
    input->camera = game->camera;
    input->force = def.force;
    input->gesture.minThrow = def.minThrow;
    input->gesture.maxThrow = def.maxThrow;
    game->input = input;

    BuildHud(s, *game);
    controllerObject->setActive(true);
}

void Register() {
    kit::RegisterMode(kSceneName, ModeName::ShootingMarble, BuildScene, MakeRandomPlayer);
}

} // namespace ShootingMarble

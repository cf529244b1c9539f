/*
 * Assembles the playable scene around one controller. The stage comes first because its markers
 * place the camera, the guards and both contestants; the controller then receives references to
 * all the pieces it directs. Each contestant gets its own revolver in the right hand, separate
 * from the animated one on the table. Register passes the builder and the random player to the kit
 * under the scene's name.
 */
#include "engine/core/scene.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/render/components.h"
#include "gameplay/character/character.h"
#include "modes/kit/armed_guards.h"
#include "modes/kit/contestant.h"
#include "modes/kit/mode_registry.h"
#include "modes/kit/mode_sounds.h"
#include "modes/kit/scene_physics.h"
#include "modes/kit/stage.h"
#include "modes/roulette/game_controller.h"
#include "modes/roulette/player_controller.h"
#include "modes/roulette/roulette_mode.h"
#include "modes/roulette/slots_controller.h"

namespace RussianRoulette {

namespace {

namespace kit = Quorrel::kit;
using eng::Vec3;

// --- authored values
const Vec3 kSunTravel{0.35f, -0.8f, 0.5f};
const eng::Fog kFog{.mode = eng::FogMode::Linear, .color = eng::Color::rgb(0x2a3044), .start = 6, .end = 22};

// The first name in each row is what code asks for, as PlayerController does with "gunShoot1", so
// renaming one means changing its callers too.
constexpr kit::ModeSound kSounds[] = {
    {.name = "gunShoot1", .clip = "revolver_shot"},  // the shot
    {.name = "gunShoot2", .clip = "revolver_click"}, // the empty click
    {.name = "gunReload", .clip = "revolver_spin"},
    {.name = "insertBullet", .clip = "bullet_insert"},
    {.name = "characterDead", .clip = "scream"},
    {.name = "countdown", .clip = "turn_warning"},    // the player's last seconds
    {.name = "win", .clip = "cheer", .volume = 0.7f}, // relief, in several voices
    {.name = "rifle", .clip = "gunshot"},             // the guards
};

PlayerController* buildContestant(eng::Scene& s, const eng::SceneObject& seat, const char* name,
                                  const Def& def) {
    eng::SceneObject* root = s.create(name);
    root->setPositionAndRotation(seat.position(), seat.rotation());
    auto* p = root->add<PlayerController>();
    const kit::ContestantParts parts = kit::BuildContestant(s, root, {.nameTagHeight = def.nameTagHeight});
    p->character = parts.character;
    p->nameTag = parts.nameTag;
    p->fxBlood = parts.hitBlood;
    p->fxBlood2 = parts.deadBlood;
    // The held revolver needs a hand to hang from. Without a character p->revolver stays null,
    // which PlayerController checks before each use.
    if (parts.character) {
        eng::SceneObject* hand = parts.character->figure()->findDeep("Hand_R");
        eng::SceneObject* gun = s.create("HeldRevolver", hand);
        gun->add<eng::MeshRenderer>(HeldRevolverMesh(), eng::makeMaterial({1, 1, 1, 1}));
        PlaceInRightHand(*gun);
        gun->setActive(false);
        p->revolver = gun;
    }
    return p;
}

} // namespace

void BuildScene(eng::Scene& s, const Def& def) {
    kit::EnsureTemplates();
    kit::ScenePhysics::Ensure(s);
    kit::BuildSceneLook(s, kFog);
    kit::BuildSun(s, {.direction = kSunTravel, .intensity = 0.8f});
    const RouletteStage stage = BuildRouletteStage(s, def.stage);
    // Clearing to the fog's colour lets distant surfaces fade into the background without a
    // visible edge.
    eng::Camera* camera = kit::BuildCamera(s, {.position = stage.camera->position(),
                                               .rotation = stage.camera->rotation(),
                                               .fieldOfView = def.stage.fieldOfView,
                                               .clearColor = kFog.color});

    std::vector<kit::GuardSpot> spots;
    for (const eng::SceneObject* spot : stage.guardSpots)
        spots.push_back({spot->position(), {0, 0, 0}});
    kit::ArmedGuards* guards = kit::BuildArmedGuards(s, spots);
    guards->turnSeconds = def.guardTurn;
    guards->shootState = "Rifle_ShootBurst";
    // Must match a name in kSounds, since the guards are given the controller's sounds below.
    guards->shotSound = "rifle";

    SlotsController* slots = BuildSlots(s);

    eng::SceneObject* controllerObject = s.create("GameController");
    auto* sounds = controllerObject->add<kit::ModeSounds>(kSounds);
    guards->sounds = sounds;
    controllerObject->setActive(false); // wired first, then woken
    auto* game = controllerObject->add<GameController>();
    // The contestants read their delays and the head force from this copy, so values changed in
    // def reach them through the controller.
    game->def = def;
    game->sounds = sounds;
    game->Policy = guards;
    game->camera = camera->object();
    game->revolver = stage.revolver.root;
    game->aniPistol = stage.revolver.root->get<eng::Animator>();
    // Index for index, so the model at k * 60 degrees stands for chamber k.
    for (size_t k = 0; k < stage.revolver.bullets.size(); ++k)
        game->bullets[k] = stage.revolver.bullets[k];
    game->slotsController = slots;
    game->player = buildContestant(s, *stage.playerSeat, "Player", def);
    game->ai = buildContestant(s, *stage.opponentSeat, "Opponent", def);
    // Whatever the controller needs on waking must be assigned above this call.
    controllerObject->setActive(true);
}

void Register() {
    kit::RegisterMode(kSceneName, ModeName::RussianRoulette, BuildScene, MakeRandomPlayer);
}

} // namespace RussianRoulette

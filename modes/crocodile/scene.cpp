/*
 * Assembles the playable scene from one Def and wires the parts together. The navigation, stage,
 * colliders and camera come first, then the guards, and last the GameController with its teeth and
 * contestants, which need the finished stage. Everything is linked by filling in the controller's
 * public fields; no attempt is started here, as dealing and seating belong to SetUpAttempt.
 * Register hands BuildScene and the random player to the mode registry under the scene's name.
 */
#include "engine/core/scene.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_components.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components.h"
#include "gameplay/character/character.h"
#include "modes/crocodile/crocodile_controller.h"
#include "modes/crocodile/crocodile_mode.h"
#include "modes/crocodile/game_controller.h"
#include "modes/crocodile/player_controller.h"
#include "modes/crocodile/stage_navigation.h"
#include "modes/crocodile/teeth_controller.h"
#include "modes/crocodile/ui_controller.h"
#include "modes/kit/armed_guards.h"
#include "modes/kit/contestant.h"
#include "modes/kit/mode_registry.h"
#include "modes/kit/mode_sounds.h"
#include "modes/kit/scene_physics.h"
#include "modes/kit/stage.h"

namespace CrocodileDentist {

namespace {

namespace kit = Quorrel::kit;
using eng::Vec3;

// --- authored values (metres, degrees)
constexpr float kFieldOfView = 55;
// The direction in which the light travels, hence the negative y: it shines downwards.
const Vec3 kSunTravel{-0.35f, -0.85f, -0.45f};
// Two guards behind the crocodile, in the overview, facing the mouth.
const Vec3 kGuardSpots[] = {{-2.5f, 0, -1.7f}, {2.5f, 0, -1.7f}};
constexpr float kGuardTurn = 0.2f; // s to face the player before the shot

// The names are the keys that the controllers pass to Play, PlayAt and Stop, so renaming one means
// changing its callers too.
constexpr kit::ModeSound kSounds[] = {
    {.name = "cooldown", .clip = "turn_warning"}, // the last six seconds of the player's turn
    {.name = "shot", .clip = "gunshot"},          // the guards' shot at the time-out
    {.name = "dead", .clip = "scream"},
    {.name = "thump", .clip = "thud", .volume = 0.8f, .spatialBlend = 0.5f}, // a tooth pressed down
    {.name = "bite", .clip = "bite"},
};

PlayerController* buildContestant(eng::Scene& s, const eng::SceneObject& seat, int index, const Def& def) {
    eng::SceneObject* root = s.create("Contestant" + std::to_string(index));
    // Placed before PlayerController is added, because its onCreate records this position as the
    // seat to return to.
    root->setPositionAndRotation(seat.position(), seat.rotation());
    auto* p = root->add<PlayerController>();
    auto* agent = root->add<eng::NavAgentComponent>();
    agent->radius = def.stage.walkerRadius;
    agent->maxSpeed = def.walkSpeed;
    // Within 5 cm of the destination counts as arrived.
    agent->stoppingDistance = 0.05f;
    agent->avoidOthers = false; // one walks at a time; the seated are no obstacle
    p->agent = agent;
    const kit::ContestantParts parts =
        kit::BuildContestant(s, root, {.nameTagHeight = def.nameTagHeight, .poolSpread = def.poolSpreadTime});
    p->character = parts.character;
    p->NameTag = parts.nameTag;
    p->hitBlood = parts.hitBlood;
    p->deadBlood = parts.deadBlood;
    // The agent carries the contestant; its body follows as a kinematic one.
    if (parts.character && parts.character->charRigidbody) parts.character->charRigidbody->setKinematic(true);
    return p;
}

// Teeth are added in the order of the crocodile's parts. That position is the index by which
// TeethRules knows a tooth, and SetUpAttempt assigns the same numbers again, so the list must not
// be reordered in between.
void buildTeeth(const CrocodileParts& croc, const Def& def, GameController& game) {
    for (size_t i = 0; i < croc.teeth.size(); ++i) {
        eng::SceneObject* o = croc.teeth[i];
        auto* t = o->add<TeethController>();
        t->index = static_cast<int>(i);
        t->raisedY = def.stage.look.toothRaisedY;
        t->pressDepth = def.toothPressDepth;
        t->pressTime = def.toothPressTime;
        t->renderer = o->get<eng::MeshRenderer>();
        game.Teeth.push_back(t);
    }
}

} // namespace

void BuildScene(eng::Scene& s, const Def& def) {
    kit::EnsureTemplates();
    kit::ScenePhysics::Ensure(s);
    // Built from the same def.stage as the visible stage, so the walkable floor fits the scenery.
    s.create("StageNavigation")
        ->add<StageNavigation>(s.engine(), StageNavGeometry(def.stage), StageNavSettings(def.stage));
    kit::BuildSun(s, {.direction = kSunTravel});
    const Stage stage = BuildStage(s, def.stage);
    // What a limp body falls against. The head's box stops at the neck, under the teeth, so
    // that a tap's ray reaches their tap targets.
    kit::BoxWall(s, stage.crocodile.root, "BodyCollider", def.stage.bodyHalf * 2.0f, def.stage.bodyCentre);
    // The head's height in the scene, after scaling; it replaces the height from headHalf, which
    // would reach up to the teeth.
    const float neck = def.stage.look.headHeight * def.stage.look.scale;
    const Vec3 head = def.stage.headHalf * 2.0f;
    // Centred at half its height, so the box stands on the floor: a neck at 0.4 m would put the
    // centre at 0.2 m. Width and depth still come from headHalf, doubled from half extents to full
    // size.
    kit::BoxWall(s, stage.crocodile.root, "HeadCollider", {head.x, neck, head.z},
                 {def.stage.headCentre.x, neck * 0.5f, def.stage.headCentre.z});
    // Starts on the overview, the same pose to which SetUpAttempt returns the camera.
    eng::Camera* camera = kit::BuildCamera(s, {.position = stage.cam1->position(),
                                               .rotation = stage.cam1->rotation(),
                                               .fieldOfView = kFieldOfView});

    std::vector<kit::GuardSpot> spots;
    for (const Vec3& at : kGuardSpots)
        spots.push_back({at, def.stage.mouthCentre});
    kit::ArmedGuards* guards = kit::BuildArmedGuards(s, spots);
    guards->turnSeconds = kGuardTurn;
    guards->shootState = "Rifle_ShootBurst";

    eng::SceneObject* controllerObject = s.create("GameController");
    auto* sounds = controllerObject->add<kit::ModeSounds>(kSounds);
    // The guards share the controller's sounds, so their shot comes from the same table.
    guards->sounds = sounds;
    auto* game = controllerObject->add<GameController>();
    // The controller keeps its own copy, and contestants read their timings from it through
    // GameController::I().
    game->def = def;
    game->sounds = sounds;
    game->guards = guards;
    game->mainCame = camera->object();
    game->cam1 = stage.cam1;
    game->cam2 = stage.cam2;
    auto* croc = stage.crocodile.root->add<CrocodileController>();
    croc->Head = stage.crocodile.head;
    croc->Ani = stage.crocodile.root->get<eng::Animator>();
    game->crocodileController = croc;
    buildTeeth(stage.crocodile, def, *game);
    // Seat order becomes turn order: with the default angles, the seat at -66 degrees goes first,
    // then 0, then 66.
    for (size_t i = 0; i < stage.seats.size(); ++i)
        game->players.push_back(buildContestant(s, *stage.seats[i], static_cast<int>(i), def));
    game->uiController = BuildUi(s, def.bannerPopTime);
}

void Register() {
    kit::RegisterMode(kSceneName, ModeName::CrocodileDentist, BuildScene, MakeRandomPlayer);
}

} // namespace CrocodileDentist

/*
 * Builds the mode's scene in code and registers the mode with the kit. BuildScene makes the stage
 * first, because the controller's camera is then looked up by name. The controller is created
 * inactive, given the candies, needle, crumbs and canvas as they are made, and activated last,
 * when its references are filled. The view runs along +x, so a smaller x is nearer the camera
 * throughout.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/tween.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "engine/ui/canvas.h"
#include "engine/ui/sprites.h"
#include "framework/ui/ui_kit.h"
#include "modes/dalgona/aim_cursor.h"
#include "modes/dalgona/candy_art.h"
#include "modes/dalgona/candy_builder.h"
#include "modes/dalgona/dalgona_mode.h"
#include "modes/dalgona/game_controller.h"
#include "modes/kit/mode_canvas.h"
#include "modes/kit/mode_registry.h"
#include "modes/kit/mode_sounds.h"
#include "modes/kit/scene_physics.h"
#include "modes/kit/stage.h"

namespace Dalgona_Candy {

using eng::Vec2;
using eng::Vec3;
namespace Kit = Orvane::UI::Kit;
namespace kit = Quorrel::kit;

namespace {

// --- authored numbers (metres, degrees, canvas units)
constexpr float kPlaneX = kCandyPlaneX;
const Vec3 kCandyCentre{kPlaneX, 0, 0};
constexpr float kCameraDistance = 3.6f;
constexpr float kCameraLift = -0.25f; // the view sits a little low so the needle has room
constexpr float kFieldOfView = 60;
const Vec3 kStartPoint{kPlaneX, -1.75f, 0};
constexpr float kTipRadius = 0.02f;
constexpr float kNeedleLength = 2.4f;
constexpr float kNeedleInFront = 0.09f;
constexpr float kTrayRadius = 1.32f, kTrayRimRadius = 1.42f;
// Travels mostly along +x, as the view does, so it lights the faces turned to the camera.
const Vec3 kSunTravel = glm::normalize(Vec3(0.8f, -0.5f, -0.3f));
// Picked by the shape's index, so a candy gets the same seed at every build; the list wraps if
// there are more shapes than seeds.
const uint32_t kCandySeeds[] = {7, 19, 23, 41};
const eng::Color kBarBack{0.1f, 0.11f, 0.18f, 0.78f};
const eng::Color kBarFill = eng::Color::rgb(0xffc83a);

// The controller asks for sounds by these names as plain strings, so a name changed here must be
// changed there too.
constexpr kit::ModeSound kSounds[] = {
    {.name = "music", .clip = "music_loop", .volume = 0.5f},       // while the HUD shows at a set-up
    {.name = "warning", .clip = "countdown_beep", .volume = 0.9f}, // 6 s left
    {.name = "crumble", .clip = "crumble", .volume = 0.6f},        // a groove piece cut
    {.name = "crack_1", .clip = "crack_1"},                        // the shape touched: 1st, 2nd, 3rd
    {.name = "crack_2", .clip = "crack_2"},
    {.name = "crack_3", .clip = "crack_3"},
};

void buildStage(eng::Scene& scene) {
    kit::BuildCamera(scene, {.position = {kPlaneX - kCameraDistance, kCameraLift, 0},
                             .rotation = eng::eulerDegrees({0, 90, 0}),
                             .fieldOfView = kFieldOfView,
                             .clearColor = Palette::cloth,
                             .depth = 10});
    kit::BuildSun(scene, {.direction = kSunTravel, .intensity = 0.85f});

    // A cloth-covered table behind a round tin tray.
    kit::Solid(scene, nullptr, "Table", eng::meshes::quad({16, 16}), Palette::cloth, {kPlaneX + 0.6f, 0, 0},
               {0, 90, 0});
    // The turn of 90 degrees about z lays the cylinder's axis along x, flat side to the camera.
    // The rim is 0.1 m wider than the tray and 3 cm farther back, so it shows as a ring around it.
    kit::Solid(scene, nullptr, "TrayRim", eng::meshes::cylinder(kTrayRimRadius, 0.04f, 48), Palette::trayRim,
               {kPlaneX + 0.11f, 0, 0}, {0, 0, 90});
    kit::Solid(scene, nullptr, "Tray", eng::meshes::cylinder(kTrayRadius, 0.04f, 48), Palette::tray,
               {kPlaneX + 0.08f, 0, 0}, {0, 0, 90});
}

eng::SceneObject* buildCanvas(eng::Scene& scene, DalgonaCandy_GameController& gc) {
    // Nothing on it takes presses: the needle follows the pointer anywhere.
    eng::SceneObject* root = kit::BuildModeCanvas(scene, "CandyCanvas", false);

    eng::SceneObject* back =
        Kit::Panel(root, "ProgressBar", {.anchor = {0.5f, 0.86f}, .size = {820, 74}}, kBarBack);
    auto* backImage = back->get<eng::UIImage>();
    backImage->sprite = eng::sprites::roundedRect(32);
    backImage->type = eng::ImageType::Sliced;
    backImage->raycastTarget = false;
    eng::SceneObject* fill = Kit::Fill(back, "myProgress");
    // An inset of 8 units on each side leaves a fill of 804 by 58 inside the bar of 820 by 74.
    fill->get<eng::RectTransform>()->stretch({8, 8}, {-8, -8});
    auto* bar = fill->add<eng::UIImage>();
    bar->color = kBarFill;
    bar->sprite = eng::sprites::roundedRect(28);
    bar->type = eng::ImageType::Filled;
    bar->fillMethod = eng::FillMethod::Horizontal;
    bar->slicedFill = true;
    bar->fillAmount = 0;
    bar->raycastTarget = false;
    eng::SceneObject* label =
        Kit::Label(back, "TextProgress", {.anchor = {0.5f, 0.5f}, .size = {820, 74}}, "0%", 50);
    auto* text = label->get<eng::Text>();
    text->outlineWidth = 3;
    gc.myProgress = bar;
    gc.TextProgress = text;

    // The hand points at the needle's resting tip and bobs.
    eng::SceneObject* hand =
        Kit::Group(root, "handTutorial", {.anchor = {0.585f, 0.13f}, .size = {160, 200}});
    auto* handImage = hand->add<eng::UIImage>();
    handImage->sprite = eng::Sprite{HandImage()};
    handImage->raycastTarget = false;
    eng::Ref<eng::RectTransform> rt(hand->get<eng::RectTransform>());
    // The bob is started once here and repeats without end, 0.55 s each way. Its callbacks test
    // the reference, as the hand may be destroyed while the tween still exists.
    scene.engine().tweens().to([rt] { return rt ? rt->anchoredPosition : Vec2(0); },
                               [rt](const Vec2& p) {
                                   if (rt) rt->anchoredPosition = p;
                               },
                               Vec2(0, 40),
                               {.duration = 0.55f,
                                .ease = eng::Ease::InOutQuad,
                                .loops = -1,
                                .loopType = eng::LoopType::Yoyo,
                                .target = hand});
    // Hidden until OnPlay shows it on the first play; the first press on the needle hides it
    // again.
    hand->setActive(false);
    gc.handTutorial = hand;
    return root;
}

void buildNeedle(eng::Scene& scene, DalgonaCandy_GameController& gc) {
    eng::SceneObject* start = scene.create("StartPoint");
    start->setPosition(kStartPoint);
    eng::SceneObject* tip = scene.create("PaperCutter");
    // The same lift that SetUpAttempt applies, so the tip starts at y = -1.417, between the tray's
    // edge at 1.32 and the rim's at 1.42.
    tip->setPosition(kStartPoint + Vec3(0, 1.0f / 3.0f, 0));
    // A trigger reports what the tip overlaps without pushing against it.
    tip->add<eng::SphereCollider>(kTipRadius)->setTrigger(true);
    auto* aim = tip->add<DalgonaCandy_AimCursor>();
    // Taken from the same constant as the collider, so the two agree on the tip's size.
    aim->radius = kTipRadius;
    eng::SceneObject* pivot = tip->createChild("Blade_Pivot");
    // Moves only the visible body towards the camera, to x = 1.02, in front of the crack decals at
    // 1.077. The tip and its trigger stay in the candy's plane, and TurnNeedle rotates this pivot,
    // not the tip.
    pivot->setLocalPosition({-kNeedleInFront, 0, 0});
    eng::SceneObject* needle = pivot->createChild("Needle");
    auto steel = eng::makeMaterial(Palette::steel);
    steel->emissive = {0.12f, 0.12f, 0.14f, 1};
    needle->add<eng::MeshRenderer>(NeedleMesh(kNeedleLength), steel);
    gc.transformStartPoint = start;
    gc.transformPaperCutter = tip;
    gc.transformBlade_Pivot = pivot;
    gc.aimCursor = aim;
}

void buildCrumbs(eng::Scene& scene, DalgonaCandy_GameController& gc) {
    eng::SceneObject* o = scene.create("Particle");
    auto* ps = o->add<eng::ParticleSystem>();
    ps->loop = false;
    // With looping off as well, crumbs appear only when RemovePiece calls play().
    ps->playOnEnable = false;
    ps->burst = 14;
    // Room for 36 full bursts of 14 at once. RemovePiece fires one per piece cut and a crumb lives
    // at most 0.9 s, so quick cutting makes bursts overlap.
    ps->maxParticles = 512;
    ps->seed = 17;
    ps->lifetimeMin = 0.45f;
    ps->lifetimeMax = 0.9f;
    ps->speedMin = 0.5f;
    ps->speedMax = 1.6f;
    ps->spreadAngle = 80;
    ps->gravityScale = 1;
    ps->emitRadius = 0.02f;
    ps->startColor = Palette::crumbs;
    // The same colour with zero alpha, so the crumbs fade out as they shrink.
    ps->endColor = {Palette::crumbs.r, Palette::crumbs.g, Palette::crumbs.b, 0};
    ps->startSize = 0.07f;
    ps->endSize = 0.025f;
    gc.particle = ps;
}

} // namespace

void BuildScene(eng::Scene& scene, const Def& def) {
    // Comes ahead of the world lookup below. If no world is found, the rule that lets fragments
    // pass through each other is not set.
    kit::ScenePhysics::Ensure(scene);
    if (eng::PhysicsWorld* w = eng::PhysicsWorld::of(scene.engine()))
        w->ignoreLayerCollision(DalgonaCandy_PhysicController::kFragmentLayer,
                                DalgonaCandy_PhysicController::kFragmentLayer);
    buildStage(scene);

    eng::SceneObject* controllerObject = scene.create("GameController");
    controllerObject->setActive(false); // wired first, then woken
    auto* gc = controllerObject->add<DalgonaCandy_GameController>();
    gc->def = def;
    gc->sounds = controllerObject->add<kit::ModeSounds>(kSounds);
    // Relies on buildStage having made a root object of this name; the next line uses the result
    // unchecked.
    gc->transformCamera = scene.findRoot("Main Camera");
    gc->cameraMain = gc->transformCamera->get<eng::Camera>();

    eng::SceneObject* candies = scene.create("Candies");
    const CandyMaterials materials = CandyMaterials::Make();
    const auto& shapes = AuthoredShapes();
    // Candies keeps the order of AuthoredShapes, and Def::candy is an index into it, so reordering
    // the shapes changes which candy a fixed number picks.
    for (size_t i = 0; i < shapes.size(); ++i)
        gc->Candies.push_back(BuildCandy(scene, candies, shapes[i], materials, kCandyCentre,
                                         {.seed = kCandySeeds[i % std::size(kCandySeeds)]}));

    buildNeedle(scene, *gc);
    buildCrumbs(scene, *gc);
    buildCanvas(scene, *gc);
    controllerObject->setActive(true);
}

void Register() {
    kit::RegisterMode(kSceneName, ModeName::SugarHoneyCombs, BuildScene, MakeRandomPlayer);
}

} // namespace Dalgona_Candy

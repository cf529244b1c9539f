/*
 * Puts the whole red light, green light scene together in code and wires its controllers to one
 * another. Register stores a builder under the scene's name; when that runs, BuildScene makes the
 * templates available, then creates the cameras, the stage, the spawn points, the doll's
 * controller and the overlays, and gives the GameController references to them. Runners are not
 * placed here: one inactive template is prepared for the GameController to clone. The order
 * matters, because later steps use the objects and templates that earlier ones produced.
 */
#include "modes/redlight/red_light_scene.h"

#include "engine/anim/animator.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/render/components.h"
#include "engine/render/render_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/world_label.h"
#include "gameplay/character/avatar_template.h"
#include "gameplay/character/character.h"
#include "gameplay/effects/blood.h"
#include "gameplay/effects/camera_controller.h"
#include "gameplay/effects/effect_templates.h"
#include "modes/redlight/course_markers.h"
#include "modes/redlight/doll_controller.h"
#include "modes/redlight/game_controller.h"
#include "modes/redlight/number_3d.h"
#include "modes/redlight/player_controller.h"
#include "modes/redlight/red_light_props.h"
#include "shell/game/global_info.h"
#include "shell/game/mode_contract.h"

namespace RedLightGreenLight {

namespace {
using eng::Color;
using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

// Authored numbers of the scene beyond CourseDef.
constexpr int kSpawnRows = 2, kSpawnColumns = 6;        // twelve spawn points
// Six columns at this spacing, with the stagger, put spawns from x = -11 to 11, so halfWidth has
// to be larger than that for runners to start between the walls.
constexpr float kSpawnSpacing = 4, kSpawnRowGap = 3.5f; // m
constexpr float kSpawnFrontZ = -2;                      // m, the first row behind the line
// Sets the height of the name and also how far the player's ring is lowered from it, so both stay
// right when it changes.
constexpr float kNameTagHeight = 2.45f;                 // m
constexpr float kNameTagSize = 34;                      // canvas units
const Color kPlayerRing = Color::rgb(0xffd84a, 0.6f);
const Color kRed = Color::rgb(0xe8262f);
const Color kGreen = Color::rgb(0x2fd46a);
constexpr float kScreenEdge = 36; // canvas units, the coloured frame of a light
constexpr float kScreenEdgeAlpha = 0.75f, kScreenTintAlpha = 0.1f, kFlashAlpha = 0.42f;
const Color kFog = Color::rgb(0xd8f0ff);
constexpr float kFogStart = 70, kFogEnd = 320; // m: the doll reads from the start line

// The scene's own fog: far enough for the doll to read from the whole course. It puts the
// previous fog back when the scene goes.
class CourseLook : public eng::ComponentOf<CourseLook> {
  protected:
    // Takes a copy of the current fog before overwriting it; in the opposite order there would be
    // nothing to return to. Without a render world it does nothing.
    void onEnable() override {
        if (eng::RenderWorld* w = eng::RenderWorld::find(engine())) {
            previous_ = w->lighting().fog;
            w->lighting().fog = {
                .mode = eng::FogMode::Linear, .color = kFog, .start = kFogStart, .end = kFogEnd};
        }
    }
    // Restores the whole saved fog, so changes made to it by others while this was enabled are
    // lost as well.
    void onDisable() override {
        if (eng::RenderWorld* w = eng::RenderWorld::find(engine())) w->lighting().fog = previous_;
    }

  private:
    eng::Fog previous_;
};

// Registers the shared character and effect templates unless they already exist, so building the
// scene again does not register them twice. One name stands for each set: finding the Bullet
// template is taken to mean that the blood and impact effects are there too. It must run before
// any template is loaded or a Character is spawned.
void ensureTemplates() {
    eng::Resources& res = eng::Resources::global();
    if (!res.hasTemplate(Quorrel::Character::kTemplate)) {
        const Data::SkinConfigs& table = Quorrel::GlobalInfo::SkinConfigs;
        Quorrel::registerCharacterTemplates(table);
    }
    if (!res.hasTemplate(Quorrel::effects::Bullet)) Quorrel::registerEffectTemplates();
}

// Returns the object's RectTransform, adding one only if it has none, so it can be called
// repeatedly on the same object.
eng::RectTransform* rect(SceneObject* o) {
    auto* r = o->get<eng::RectTransform>();
    return r ? r : o->add<eng::RectTransform>();
}

// Creates an image that fills its parent. Pointer hits are turned off because holding a touch is
// how the player stops the runner, and an overlay must not swallow it.
SceneObject* image(eng::Scene& s, SceneObject* parent, const char* name, const Color& c) {
    SceneObject* o = s.create(name, parent);
    rect(o)->stretch();
    auto* img = o->add<eng::UIImage>();
    img->color = c;
    img->raycastTarget = false;
    return o;
}

// A light's overlay: the screen (a coloured frame and a faint tint, up for the whole light)
// and the image (a short full-screen flash).
void lightOverlay(eng::Scene& s, SceneObject* canvas, const char* screenName, const char* imageName,
                  const Color& colour, eng::Ref<eng::CanvasGroup>& screen,
                  eng::Ref<eng::CanvasGroup>& flash) {
    // One CanvasGroup on this parent covers the tint and the four edge strips, so they can be
    // faded as one. The group is handed back through `screen`.
    SceneObject* sc = s.create(screenName, canvas);
    rect(sc)->stretch();
    screen = sc->add<eng::CanvasGroup>();
    image(s, sc, "Tint", {colour.r, colour.g, colour.b, kScreenTintAlpha});
    const Color edge{colour.r, colour.g, colour.b, kScreenEdgeAlpha};
    const struct {
        const char* name;
        Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    } edges[] = {{"Top", {0, 1}, {1, 1}, {0, -kScreenEdge}, {0, 0}},
                 {"Bottom", {0, 0}, {1, 0}, {0, 0}, {0, kScreenEdge}},
                 {"Left", {0, 0}, {0, 1}, {0, 0}, {kScreenEdge, 0}},
                 {"Right", {1, 0}, {1, 1}, {-kScreenEdge, 0}, {0, 0}}};
    // Each strip is pinned to its own screen edge and only its inner side is offset, so it stays
    // 36 units thick whatever the canvas size. The top one, for instance, spans the full width and
    // reaches from 36 units below the top edge up to it.
    for (const auto& e : edges) {
        SceneObject* o = image(s, sc, e.name, edge);
        eng::RectTransform* r = rect(o);
        r->anchorMin = e.anchorMin, r->anchorMax = e.anchorMax;
        r->setOffsetMin(e.offsetMin), r->setOffsetMax(e.offsetMax);
    }
    // The frame and the flash both start hidden and are left for the GameController, which holds
    // their groups, to show.
    sc->setActive(false);
    SceneObject* im = image(s, canvas, imageName, {colour.r, colour.g, colour.b, kFlashAlpha});
    flash = im->add<eng::CanvasGroup>();
    im->setActive(false);
}

// The runner template, kept inactive in the scene: the controller clones it.
SceneObject* buildRunnerTemplate(eng::Scene& s, const CourseDef& def) {
    SceneObject* root = s.create("RunnerTemplate");
    // Deactivated before anything is attached, so the template is assembled entirely on an
    // inactive object.
    root->setActive(false);
    auto* runner = root->add<PlayerController>();
    runner->velocity = def.runnerVelocity;
    Quorrel::Character* avatar = Quorrel::Character::Spawn(s, {0, 0, 0}, eng::Quat(1, 0, 0, 0), root);
    // Without a figure the function still returns a usable object with its PlayerController, but
    // with no name tag, ring or blood. The scene is built all the same.
    if (!avatar) {
        eng::log::warn("red light: no contestant template; the runners have no figure");
        return root;
    }
    SceneObject* figure = avatar->figure();
    runner->characters = {avatar->object()};
    runner->ani = avatar->animator();
    // If no "Body" is found the reference stays empty, and PlayerController::isVisible then
    // reports the runner as off screen.
    if (SceneObject* body = figure->findDeep("Body")) runner->meshRenderer = body->get<eng::MeshRenderer>();
    // The negative z offset puts the number on the back of a runner heading along +z.
    if (SceneObject* chest = figure->findDeep("Chest")) Number3D::Build(*chest, {0, 0.02f, -0.2f});

    SceneObject* tag = s.create("NameTag", root);
    tag->setLocalPosition({0, kNameTagHeight, 0});
    auto* label = tag->add<eng::WorldLabel>();
    // The tag object already stands at head height, so the label must add no offset of its own.
    label->offset = {0, 0, 0};
    label->fontSize = kNameTagSize;
    runner->nameTag = label;
    // The player's ring on the ground, carried by the tag (hidden for bots).
    SceneObject* ring = s.create("PlayerRing", tag);
    // Cancels the height of the tag it hangs from: 2.45 + (0.02 - 2.45) leaves the ring 0.02 m
    // above the runner's base.
    ring->setLocalPosition({0, 0.02f - kNameTagHeight, 0});
    auto* ringMesh =
        ring->add<eng::MeshRenderer>(eng::meshes::cylinder(0.62f, 0.01f, 24), eng::makeMaterial(kPlayerRing));
    ringMesh->castShadow = false;

    eng::Resources& res = eng::Resources::global();
    // Both blood effects are optional: when a template cannot be loaded, the matching reference on
    // the runner stays empty. The copies start inactive.
    if (const SceneObject* spray = res.loadTemplate(Quorrel::effects::BloodSpray)) {
        SceneObject* o = s.instantiate(*spray, root);
        o->setLocalPosition({0, 1.1f, 0});
        o->setActive(false);
        runner->hitBlood = o->get<eng::ParticleSystem>();
    }
    if (const SceneObject* pool = res.loadTemplate(Quorrel::effects::BloodPool)) {
        SceneObject* o = s.instantiate(*pool, root);
        o->setLocalPosition({0, 0.015f, 0});
        o->setActive(false);
        // Taken from the PlayerController's own constant, so the pool and the runner's timing work
        // from the same 5 seconds.
        if (auto* b = o->get<Quorrel::BloodPool>()) b->spreadTime = PlayerController::kPoolSpread;
        runner->deadBlood = o;
    }
    return root;
}
} // namespace

// Assembles the scene in `s` from the course numbers. A missing physics world is only logged, and
// building goes on.
void BuildScene(eng::Scene& s, const CourseDef& def) {
    ensureTemplates();
    if (!eng::PhysicsWorld::of(s.engine()))
        eng::log::warn("red light: the engine has no physics world; runners will not move");
    s.create("CourseLook")->add<CourseLook>();

    // --- light and camera
    SceneObject* sun = s.create("Sun");
    sun->setRotation(eng::lookRotation(glm::normalize(Vec3(-0.4f, -0.8f, 0.45f)), eng::kUp));
    sun->add<eng::DirectionalLight>();
    SceneObject* camObj = s.create("Main Camera");
    camObj->setPosition(def.cameraOffset);
    auto* cam = camObj->add<eng::Camera>();
    cam->fieldOfView = 60;
    // Beyond the 320 m at which the fog is complete, so distant geometry has faded fully before it
    // is cut off.
    cam->farClip = 400;
    auto* brain = camObj->add<eng::CameraBrain>();
    // No blending time, so a change of virtual camera is an immediate cut.
    brain->blendTime = 0;
    // Passes the field of view on to the real camera. The Ref is tested on each call because the
    // callback may outlive the camera.
    brain->onFieldOfView = [camRef = eng::Ref<eng::Camera>(cam)](float fov) {
        if (camRef) camRef->fieldOfView = fov;
    };
    SceneObject* vcamObj = s.create(Quorrel::CameraController::kSingletonName);
    // Starts at the same point and with the same field of view as the main camera, so there is no
    // jump between them at the start. No follow target is set, as no runner exists yet.
    vcamObj->setPosition(def.cameraOffset);
    auto* vcam = vcamObj->add<eng::VirtualCamera>();
    vcam->fieldOfView = 60;
    vcam->followOffset = def.cameraOffset;
    vcam->positionDamping = {0.4f, 0.4f, 0.35f};
    // The tag low on screen: the course and the doll fill the view above the player.
    vcam->lookAtOffset = {0, 0, 6};
    vcam->screenPosition = {0.5f, 0.4f};
    vcam->lookAtDamping = 0.2f;
    auto* director = vcamObj->add<Quorrel::CameraController>();
    director->virtualCamera = vcam;

    // --- stage
    SceneObject* roads = props::BuildField(s, def);
    SceneObject* doll = props::BuildDoll(s, def);
    SceneObject* guns = props::BuildGuards(s, def);

    SceneObject* goalObj = s.create("Goal");
    goalObj->setPosition({0, 0, def.finishZ});
    auto* goal = goalObj->add<Goal>();
    goal->dollPosition = doll;

    SceneObject* startObj = s.create("StartPart");
    auto* start = startObj->add<StartPart>();
    SceneObject* spawns = s.create("SpawnPosition", startObj);
    // Lays out the spawn points centred on the track. The first row stands at z = -2 with x from
    // -11 to 9, the second at z = -5.5 with x from -9 to 11; the quarter spacing taken off both
    // rows balances the half spacing added to the second.
    for (int row = 0; row < kSpawnRows; ++row)
        for (int col = 0; col < kSpawnColumns; ++col) {
            // Rows staggered by half a spacing so nobody stands right behind anyone.
            const float x = (static_cast<float>(col) - (kSpawnColumns - 1) * 0.5f) * kSpawnSpacing +
                            (row % 2 ? kSpawnSpacing * 0.5f : 0.0f) - kSpawnSpacing * 0.25f;
            s.create("Spawn", spawns)
                ->setPosition({x, 0, kSpawnFrontZ - kSpawnRowGap * static_cast<float>(row)});
        }
    start->spawnPosition = spawns;

    // The controller shares an object with the Animator that BuildDoll added, and finds its guns
    // through the parent that BuildGuards returned.
    auto* dollController = doll->add<DollController>();
    dollController->animator = doll->get<eng::Animator>();
    dollController->minAttackDuration = def.minAttackDuration;
    dollController->maxAttackDuration = def.maxAttackDuration;
    dollController->attackCooldown = def.attackCooldown;
    dollController->minAttackCooldown = def.minAttackCooldown;
    dollController->dropCooldownPercentage = def.dropCooldownPercentage;
    dollController->gunsParent = guns;
    eng::Resources& res = eng::Resources::global();
    dollController->templateBulletImpact = res.loadTemplate(Quorrel::effects::BulletImpact);
    dollController->templateMissle = res.loadTemplate(Quorrel::effects::Bullet);

    // --- overlays, under the shell's screens and ignoring the pointer
    SceneObject* canvasObj = s.create("LightCanvas");
    auto* canvas = canvasObj->add<eng::Canvas>();
    // Sorted low so that other canvases draw above it, and closed to the pointer as a whole in
    // addition to the setting on each image.
    canvas->sortOrder = -10;
    canvas->raycasts = false;
    // Makes sure the canvas has a RectTransform, since the overlays below stretch to fill their
    // parent.
    rect(canvasObj);

    SceneObject* controllerObj = s.create("GameController");
    auto* game = controllerObj->add<GameController>();
    // The start line is at z = 0, so the finish line's z is also the length of the run.
    game->distanceMeter = def.finishZ;
    game->duration = def.duration;
    game->templatePlayer = buildRunnerTemplate(s, def);
    game->dollController = dollController;
    game->goal = goal;
    game->startPart = start;
    // The segments were created from the start toward the doll, so the list is in order of
    // increasing z. Children without a Road are passed over.
    for (size_t i = 0; i < roads->childCount(); ++i)
        if (auto* r = roads->child(i)->get<Road>()) game->roads.push_back(r);
    lightOverlay(s, canvasObj, "RedScreen", "RedImage", kRed, game->redScreen, game->redImage);
    lightOverlay(s, canvasObj, "GreenScreen", "GreenImage", kGreen, game->greenScreen, game->greenImage);
}

// Only stores the builder; nothing is created until it is called with a scene. It passes no
// CourseDef, so scenes opened this way use the default course numbers.
void Register() {
    Quorrel::RegisterModeScene(kSceneName, [](eng::Scene& scene) { BuildScene(scene); });
}

} // namespace RedLightGreenLight

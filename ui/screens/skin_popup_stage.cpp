// SkinPopup: the preview stage — three live figures on a podium before a backdrop, lit
// by the scene's light, with soft shadows, seen by the shop's camera — and the appear
// animation ("Win_<M>", then a cross-fade to "Idle_<N>").
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/animator.h"
#include "engine/anim/library.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/render/components.h"
#include "engine/render/mesh.h"
#include "gameplay/avatar/avatar_figure.h"
#include "shell/game/global_info.h"
#include "ui/screens/skin_popup.h"

namespace Quorrel {

namespace {

// Authored numbers of the stage (metres, degrees).
const eng::Vec3 kStageOrigin{600, 0, 0};       // far from every mode's ground
const eng::Vec3 kCameraOffset{0, 1.7f, -8.4f}; // from the stage origin
// This point lands in the middle of the screen, at 960 of the canvas's 1920 units. The figures'
// feet are close to it, so they stand above the panel, whose top is at 760.
const eng::Vec3 kLookOffset{0, 0.2f, 0};
constexpr float kFieldOfView = 36;
// The backdrop is 6 + 8.4 = 14.4 metres ahead of the camera along z and has to stay within this
// distance.
constexpr float kFarClip = 24;   // ends before anything outside the stage
constexpr int kCameraDepth = 50; // above every mode's camera
// The first figure stands on the podium, whose top is its centre at 0.07 plus half its height of
// 0.14. The other two stand on the floor, 1.3 metres further from the camera.
const eng::Vec3 kPreviewAt[3] = {{0, 0.14f, 0}, {-1.2f, 0.0f, 1.3f}, {1.2f, 0.0f, 1.3f}};
const eng::Color kFloor = eng::Color::rgb(0xF2D9A6);
const eng::Color kPodium = eng::Color::rgb(0xFFFFFF);
const eng::Color kPodiumRim = eng::Color::rgb(0xFFC21A);
const eng::Color kSkyTop = eng::Color::rgb(0x4FA8F0);
const eng::Color kSkyBottom = eng::Color::rgb(0xCFEAFF);
constexpr float kFrame = 1.0f / 60.0f; // seconds: the one-frame advance after the reset

// Drawn once, on the first call, and then shared by the shadows of all three figures.
std::shared_ptr<eng::Image> radialShadow() {
    static const auto img = [] {
        constexpr int n = 64;
        auto i = std::make_shared<eng::Image>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres are mapped to the range -1 to 1, so the image is symmetric: column
                // 0 gives -0.984 and column 63 gives 0.984.
                const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Fades smoothly to nothing at the rim, so the square's corners stay clear. The
                // alpha is about 140 at the centre and 78 at half the radius.
                const float a = d >= 1 ? 0 : 0.55f * (1 - d * d) * (1 - d * d);
                uint8_t* p = i->pixel(x, y);
                p[0] = p[1] = p[2] = 10;
                p[3] = static_cast<uint8_t>(a * 255);
            }
        return i;
    }();
    return img;
}

std::shared_ptr<eng::Image> gradient(eng::Color top, eng::Color bottom) {
    constexpr int h = 64;
    auto i = std::make_shared<eng::Image>(2, h);
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 lets the last row reach the bottom colour exactly: row 0 gives 0 and
        // row 63 gives 63 / 63 = 1.
        const float t = static_cast<float>(y) / (h - 1);
        const eng::Color c{eng::lerp(top.r, bottom.r, t), eng::lerp(top.g, bottom.g, t),
                           eng::lerp(top.b, bottom.b, t), 1};
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = i->pixel(x, y);
            p[0] = static_cast<uint8_t>(c.r * 255), p[1] = static_cast<uint8_t>(c.g * 255),
            p[2] = static_cast<uint8_t>(c.b * 255);
            p[3] = 255;
        }
    }
    return i;
}

eng::SceneObject* shadowUnder(eng::SceneObject* stage, const char* name, eng::Vec3 at, float size) {
    eng::SceneObject* s = stage->createChild(name);
    // Lifted 12 millimetres so that the shadow does not flicker against the surface it lies on.
    s->setLocalPosition(at + eng::Vec3(0, 0.012f, 0));
    auto m = std::make_shared<eng::Material>();
    m->texture = radialShadow();
    m->transparent = true;
    m->lit = false;
    m->fog = false;
    s->add<eng::MeshRenderer>(eng::meshes::plane({size, size * 0.8f}, 1), m);
    return s;
}

} // namespace

// Runs once from onCreate and fills the animator and shadow members that the rest of the class
// tests for null.
void SkinPopup::BuildStage() {
    // The figures dress from the skins' body templates; register them if nothing has.
    const auto& skins = GlobalInfo::SkinConfigs.Skins;
    // The first skin's template stands for all of them: if it is registered, the others are taken
    // to be as well.
    if (!skins.empty() && !eng::Resources::global().hasTemplate(skins.front().bodyTemplate))
        registerSkinBodies(GlobalInfo::SkinConfigs);

    eng::Scene& scene = *object()->scene();
    // Made directly in the scene, since it is a world object and not part of the canvas. onDestroy
    // has to remove it for that reason.
    eng::SceneObject* stage = scene.create("SkinPreviewStage");
    stage->setPosition(kStageOrigin);
    stage_ = stage;

    eng::SceneObject* floor = stage->createChild("Floor");
    floor->add<eng::MeshRenderer>(eng::meshes::plane({16, 16}, 1), eng::makeMaterial(kFloor));
    eng::SceneObject* backdrop = stage->createChild("Backdrop");
    // The 12 metre high quad reaches from y = -2 to y = 10, and the floor runs on to z = 8 behind
    // it, so no gap shows where they meet.
    backdrop->setLocalPosition({0, 4, 6});
    auto sky = std::make_shared<eng::Material>();
    sky->texture = gradient(kSkyTop, kSkyBottom);
    sky->lit = false;
    sky->fog = false;
    backdrop->add<eng::MeshRenderer>(eng::meshes::quad({40, 12}), sky);
    eng::SceneObject* rim = stage->createChild("PodiumRim");
    rim->setLocalPosition({0, 0.05f, 0});
    // Wider than the podium by 0.1 metres and lower by 0.04, so it shows as a ring around the
    // podium's foot.
    rim->add<eng::MeshRenderer>(eng::meshes::cylinder(1.05f, 0.1f, 40), eng::makeMaterial(kPodiumRim));
    eng::SceneObject* podium = stage->createChild("Podium");
    podium->setLocalPosition({0, 0.07f, 0});
    podium->add<eng::MeshRenderer>(eng::meshes::cylinder(0.95f, 0.14f, 40), eng::makeMaterial(kPodium));

    eng::Ref<eng::Animator>* previews[3] = {&characterAnimator1, &characterAnimator2, &characterAnimator3};
    eng::Ref<eng::SceneObject>* shadows[3] = {&shadow1, &shadow2, &shadow3};
    const auto controller = eng::AnimLibrary::global().controller("Character");
    for (int i = 0; i < 3; ++i) {
        eng::SceneObject* figure = stage->createChild(fmt::format("characterAnimator{}", i + 1));
        figure->setLocalPosition(kPreviewAt[i]);
        buildFigure(*figure, kOutfitPreviewSkins[i]);
        // The three figures get 456, 345 and 234.
        setBibNumber(*figure, 456 - 111 * i);
        std::vector<eng::MeshRenderer*> parts;
        // Collected after the figure is built and numbered; a renderer added later would keep its
        // own shadow setting.
        figure->getAllInChildren(parts, true);
        for (eng::MeshRenderer* r : parts)
            r->castShadow = false; // the stage draws its own
        auto* animator = figure->add<eng::Animator>(controller);
        // The figures keep moving when game time is slowed or stopped. RoutineAppear waits in real
        // seconds to match.
        animator->useUnscaledTime = true;
        *previews[i] = animator;
        *shadows[i] = shadowUnder(stage,
                                  i == 0   ? "shadow1"
                                  : i == 1 ? "shadow2"
                                           : "shadow3",
                                  kPreviewAt[i], 1.3f);
        TurnToFront(animator);
    }

    eng::SceneObject* cam = stage->createChild("ShopCamera");
    cam->setLocalPosition(kCameraOffset);
    // lookAt is given a world position, so the stage origin is added here, while the camera's own
    // position above is local to the stage.
    cam->lookAt(kStageOrigin + kLookOffset);
    auto* camera = cam->add<eng::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->farClip = kFarClip;
    camera->clear = eng::CameraClear::Color;
    camera->clearColor = kSkyBottom;
    camera->depth = kCameraDepth;
    // If the popup is created hidden, the stage and its camera stay off until onEnable shows them;
    // otherwise the camera would draw over the game.
    stage->setActive(object()->activeInHierarchy());
}

// Finds the camera by the name BuildStage gave it, so the two strings must match.
eng::Camera* SkinPopup::stageCamera() const {
    eng::SceneObject* s = stage_.get();
    eng::SceneObject* cam = s ? s->findChild("ShopCamera") : nullptr;
    return cam ? cam->get<eng::Camera>() : nullptr;
}

void SkinPopup::SetStageVisible(bool visible) {
    if (eng::SceneObject* s = stage_.get(); s && s->activeSelf() != visible) s->setActive(visible);
}

// The camera stands on the negative z side, and half a turn about y points a figure's forward axis
// that way.
void SkinPopup::TurnToFront(eng::Animator* preview) {
    if (preview) preview->object()->setLocalRotation(eng::eulerDegrees({0, 180, 0}));
}

void SkinPopup::PlayAppear(std::initializer_list<eng::Animator*> previews) {
    // Idle and win numbers by the engine's integer range (upper bound excluded).
    const int idle = eng::Random::global().range(2, 5);
    // With the upper bound excluded this yields 3 and nothing else.
    const int win = eng::Random::global().range(3, 4);
    // On the skins tab the second and third figures are inactive, and no routine is started for
    // them.
    for (eng::Animator* a : previews)
        if (a && a->object()->activeInHierarchy()) startRoutine(RoutineAppear(a, idle, win));
}

// Takes a reference and not a plain pointer because the figure can be destroyed during the wait.
eng::Routine SkinPopup::RoutineAppear(eng::Ref<eng::Animator> preview, int idle, int win) {
    eng::Animator* a = preview.get();
    if (!a) co_return;
    TurnToFront(a);
    a->setController(eng::AnimLibrary::global().controller("Character")); // back to its defaults
    a->play(fmt::format("Win_{}", win), 0, 0);
    // Moves the animator into the win state, so that the length read next belongs to it and not to
    // the state before the reset.
    a->update(kFrame);
    const eng::Animator* main = characterAnimator1.get();
    // The first figure's length is used for every preview, so they turn to idle together. Without
    // that figure the length is 0 and the wait asks for no time.
    const float length = main ? main->currentStateInfo(0).length : 0;
    co_await eng::wait::realSeconds(length);
    if (eng::Animator* still = preview.get()) still->crossFade(fmt::format("Idle_{}", idle), 0.2f, 0);
}

} // namespace Quorrel

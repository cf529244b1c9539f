// Offscreen pictures of the arena kit: two fighters facing off with their bars, name tags
// and the player's arrow, then mid-fight with a swing and blood. Written to
// <build>/screenshots/gameplay/ for a look; the checks make sure the bars and the arrow
// are drawn over the fighters.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/render.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_system.h"
#include "gameplay/arena/arena_world.h"
#include "gameplay/arena/health_bar.h"

using namespace arena_test;
using eng::Vec3;

namespace {

// Stages a two-fighter arena, renders it offscreen with its interface on top, saves the pictures
// and reads pixels back to see that bars and arrow are visible. A test moves the world on by
// stepping frames, and shoot then refreshes the interface, renders, saves and returns the image.
// World points are projected through the same camera that took the picture, so a check must come
// before the camera or the fighters move again. The weapon test checks only that its pictures
// could be saved.
constexpr int kW = 540, kH = 960;

struct Rgb {
    int r, g, b;
};

// Members are destroyed in reverse order, so the UI goes before the world whose engine it was
// built on, and the presenter goes last. The camera belongs to the scene and is only borrowed
// here.
struct ArenaShots : ::testing::Test {
    eng::OffscreenPresenter presenter;
    std::unique_ptr<ArenaWorld> a;
    std::unique_ptr<eng::UISystem> ui;
    eng::Camera* camera = nullptr;
    std::string dir = std::string(QUORREL_BINARY_DIR) + "/screenshots/gameplay";

    void aim(const Vec3& from, const Vec3& to, float fov) {
        camera->object()->setPosition(from);
        camera->object()->lookAt(to);
        camera->fieldOfView = fov;
    }

    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so the world and camera that are
        // still null are not touched.
        if (!eng::OffscreenPresenter::displayAvailable())
            GTEST_SKIP() << "no surfaceless EGL display can be made here; the arena pictures are not taken";
        const eng::PresenterStatus s = presenter.open(kW, kH);
        ASSERT_TRUE(s.ok) << s.error;
        a = std::make_unique<ArenaWorld>(ArenaSetup{.spawnPoints = 1, .enemyZ = 4, .ragdoll = true});
        eng::Resources::global().setAssetRoot(QUORREL_BINARY_DIR
                                              "/assets"); // the build copies the font there
        presenter.pumpEvents(a->world.engine.input());
        ui = std::make_unique<eng::UISystem>(a->world.engine);
        std::filesystem::create_directories(dir);
        eng::Scene& scene = *a->world.scene;
        eng::SceneObject* sun = scene.create("Sun");
        sun->setRotation(eng::lookRotation(glm::normalize(Vec3(0.35f, -0.8f, 0.5f))));
        sun->add<eng::DirectionalLight>();
        scene.create("Floor")->add<eng::MeshRenderer>(eng::meshes::plane({60, 60}, 1),
                                                      eng::makeMaterial(eng::Color::rgb(0x6d7480)));
        eng::SceneObject* o = scene.create("Main Camera");
        o->setPosition({0, 9, -7});
        o->lookAt({0, 0.5f, 2.5f});
        camera = o->add<eng::Camera>();
        camera->fieldOfView = 50;
        // The callback keeps a copy of the camera pointer and asks for the matrix whenever it is
        // called, so later changes made by aim are followed.
        eng::Camera* cam = camera;
        ui->setViewProjection([cam] { return cam->viewProjection(); });
    }

    eng::Image shoot(const std::string& name) {
        ui->refresh(); // bars and tags projected through the camera as it stands now
        presenter.renderer()->render(*camera, &ui->drawList());
        const eng::ScreenshotResult r = presenter.screenshot(dir + "/" + name);
        EXPECT_TRUE(r.ok) << r.error;
        return presenter.renderer()->readPixels();
    }
    // Clamps the point to the image, so one that falls off screen reads an edge pixel instead of
    // memory outside: at a width of 540, x = 600 reads column 539.
    static Rgb at(const eng::Image& img, const Vec3& screen) {
        const int x = std::clamp(int(screen.x), 0, img.width - 1),
                  y = std::clamp(int(screen.y), 0, img.height - 1);
        const uint8_t* p = img.pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    // The bar's fill, a little in from its left end, is red on screen.
    void expectBar(const eng::Image& img, Fighter& f) {
        const Vec3 left = camera->worldToScreenPoint(f.healthBar->object()->transformPoint({-50, 11, 0}));
        const Rgb c = at(img, left);
        // Red has to lead green by more than 80: (200, 60, 60) passes, while any grey or white
        // gives a lead of 0 and fails.
        EXPECT_GT(c.r, c.g + 80) << "a red fill at " << left.x << "," << left.y;
    }
};

} // namespace

TEST_F(ArenaShots, FaceOffAndMidFight) {
    a->begin();
    a->world.step(30);
    const eng::Image before = shoot("arena_face_off.png");
    expectBar(before, a->player());
    expectBar(before, a->enemy());
    // The player's arrow: yellow above its name.
    const Vec3 arrow =
        camera->worldToScreenPoint(a->player().healthBar->object()->transformPoint({0, 104, 0}));
    const Rgb y = at(before, arrow);
    // Yellow means strong red and green with weak blue; the blue limit is what rules out white
    // text or a pale background.
    EXPECT_GT(y.r, 180) << "the arrow at " << arrow.x << "," << arrow.y;
    EXPECT_GT(y.g, 150);
    EXPECT_LT(y.b, 120);

    eng::SceneObject* o = a->world.scene->create("Stick");
    auto* stick = o->add<eng::Joystick>();
    stick->setExternal(0, 1);
    a->player().joystick = stick;
    bool hurt = false;
    // Waits at most 240 frames, 4 s, and stops on the first frame that costs the enemy health, so
    // the picture below falls right after the blow.
    for (int i = 0; i < 240 && !hurt; ++i) {
        a->world.step();
        hurt = a->enemy().curHealth < a->enemy().health;
    }
    ASSERT_TRUE(hurt) << "the player walked up and struck";
    a->world.step(4);
    const eng::Image mid = shoot("arena_mid_fight.png");
    // The sampled point lies near the bar's left end, so it should still be red after the fill has
    // shrunk from one blow.
    expectBar(mid, a->enemy());
    EXPECT_LT(a->enemy().healthBar->fill(), 1);
}

TEST_F(ArenaShots, TheWeaponInTheHand) {
    a->arena->Initialize(); // standing, holding the weapon
    a->world.step(20);
    const Vec3 body = a->player().Body()->position();
    aim(body + Vec3(1.8f, 1.3f, 2.2f), body + Vec3(0, 1.0f, 0), 40);
    shoot("arena_weapon_hold.png");
    // The phase is set by hand because this test calls Initialize instead of begin; the first
    // picture is taken before the switch.
    a->mode->phase = Quorrel::ModeGameState::Play;
    a->player().weapon->Use(a->player(), body + Vec3(0, 1, 5));
    // Nine frames are 0.15 s, short enough for the picture to be taken soon after the weapon is
    // used.
    a->world.step(9);
    shoot("arena_weapon_swing.png");
}

// Offscreen pictures of the contestants: a line-up of three skins in two outfits, one
// running, one knocked down by a hit, one dead with blood. Written to <build>/screenshots/gameplay/ for a
// look; the checks make sure the figures are on screen in their colours.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/render/render.h"
#include "gameplay/avatar/avatar_look.h"
#include "gameplay/avatar/skin_dressing.h"
#include "gameplay/effects/blood.h"
#include "gameplay/gameplay_world.h"

using namespace Quorrel;
using eng::Vec3;

namespace {

// Dresses and poses contestants in a lit ragdoll world, renders them offscreen and checks by pixel
// colour that suit, bib, face and blood show up where the figures are. The tests create
// contestants, step the world until the wanted pose is reached, call aim to make a camera and
// shoot to save and read back a picture. Points on bones, bodies or the pool are then projected
// through that camera to find the pixels to judge. Nothing may be stepped between the picture and
// the projection, or the points would no longer match it.
constexpr int kW = 540, kH = 960; // a phone held upright

struct Rgb {
    float r, g, b;
};
// Clamps to the image, so a point that projects off screen gives the nearest edge pixel rather
// than a read out of bounds. Channels become floats on the 0 to 255 scale, which suits the ratio
// checks.
Rgb at(const eng::Image& img, const Vec3& screen) {
    const int x = std::clamp(int(screen.x), 0, img.width - 1),
              y = std::clamp(int(screen.y), 0, img.height - 1);
    const uint8_t* p = img.pixel(x, y);
    return {float(p[0]), float(p[1]), float(p[2])};
}

// The camera stays null until aim is called, and shoot and expectDressed both dereference it, so
// aim has to come first. It belongs to the scene held by the world.
struct AvatarShots : ::testing::Test {
    eng::OffscreenPresenter presenter;
    std::unique_ptr<gameplay_test::World> world;
    eng::Camera* camera = nullptr;
    std::string dir = std::string(QUORREL_BINARY_DIR) + "/screenshots/gameplay";

    void SetUp() override {
        // A skip here ends the test before its body runs, so the world, still null at this point,
        // is not used.
        if (!eng::OffscreenPresenter::displayAvailable())
            GTEST_SKIP() << "no surfaceless EGL display can be made here; the avatar pictures are not taken";
        const eng::PresenterStatus s = presenter.open(kW, kH);
        ASSERT_TRUE(s.ok) << s.error;
        world = std::make_unique<gameplay_test::World>(Vec3(0, -9.81f, 0), true);
        world->addFloor();
        presenter.pumpEvents(world->engine.input());
        std::filesystem::create_directories(dir);
        eng::Scene& scene = *world->scene;
        eng::SceneObject* sun = scene.create("Sun");
        sun->setRotation(eng::lookRotation(glm::normalize(Vec3(0.35f, -0.8f, -0.5f))));
        sun->add<eng::DirectionalLight>();
        scene.create("Floor")->add<eng::MeshRenderer>(eng::meshes::plane({60, 60}, 1),
                                                      eng::makeMaterial(eng::Color::rgb(0xe9d3a1)));
    }

    // Adds a new camera object on each call and makes it the current one. The tests call it once
    // each, and pictures are rendered through the latest.
    void aim(const Vec3& from, const Vec3& to, float fov = 40) {
        eng::SceneObject* o = world->scene->create("Main Camera");
        o->setPosition(from);
        o->lookAt(to);
        camera = o->add<eng::Camera>();
        camera->fieldOfView = fov;
    }

    // The outfit is written to the player's record, which all figures of this world share, before
    // the skin is set and the figure initialised. The next contestant overwrites it, so each one
    // has to be finished before another is started.
    Character* contestant(int skin, int outfit, const Vec3& at, float yaw, int number) {
        Character* c = world->spawn(at, eng::eulerDegrees({0, yaw, 0}));
        world->shell->userData.setCurrentOutfit(outfit);
        c->SetSkin(gameplay_test::authoredSkins().GetSkin(skin));
        c->Init();
        c->SetBibNumber(number);
        return c;
    }

    eng::Image shoot(const std::string& name) {
        // The null stands where an interface draw list could go: these pictures show the scene
        // alone.
        presenter.renderer()->render(*camera, nullptr);
        const eng::ScreenshotResult r = presenter.screenshot(dir + "/" + name);
        EXPECT_TRUE(r.ok) << r.error;
        return presenter.renderer()->readPixels();
    }

    // The figure's chest on screen shows its tracksuit's main colour, the bib white.
    void expectDressed(const eng::Image& img, const Character& c, int skin) {
        const eng::SceneObject* chest = c.figure()->findDeep("Chest");
        // Around the bib's centre: white plate and black digits.
        const Vec3 bib = camera->worldToScreenPoint(chest->transformPoint({0, 0.08f, 0.145f}));
        // Both start at the far end of the scale, so the first pixel read replaces them. The
        // window spans 21 by 9 pixels, wide enough to take in both plate and digits.
        float lightest = 0, darkest = 255;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -10; dx <= 10; ++dx) {
                const Rgb p = at(img, bib + Vec3(dx, dy, 0));
                // The weakest channel measures whiteness: (240, 235, 230) gives 230, while a
                // strong red such as (250, 30, 30) gives only 30 and cannot pass for the plate.
                lightest = std::max(lightest, std::min({p.r, p.g, p.b}));
                // The strongest channel measures darkness: (20, 25, 30) gives 30, while a pure
                // blue of (0, 0, 200) gives 200 and does not count as a black digit.
                darkest = std::min(darkest, std::max({p.r, p.g, p.b}));
            }
        EXPECT_GT(lightest, 160) << "no white bib at skin " << skin << " at " << bib.x << "," << bib.y
                                 << " lightest " << lightest << " darkest " << darkest;
        EXPECT_LT(darkest, 90) << "no number on the bib at skin " << skin;
        // The lit cheek (the sun comes from the figure's left), beside and below the eye.
        const Vec3 cheek =
            camera->worldToScreenPoint(c.figure()->findDeep("Head")->transformPoint({-0.11f, 0.12f, 0.17f}));
        const Rgb face = at(img, cheek);
        EXPECT_GT(face.r, face.b + 10) << "the face should be warm-toned at skin " << skin;
        // The skin's red is a fraction of 1, so it is scaled to 255 and halved to leave room for
        // shading: a red of 0.8 demands more than 102.
        EXPECT_GT(face.r, skinLook(skin).skin.r * 255 * 0.5f)
            << "no face at skin " << skin << " " << face.r << "," << face.g << "," << face.b;
    }
};

} // namespace

TEST_F(AvatarShots, LineUpOfThreeSkinsInTwoOutfits) {
    aim({0, 2.7f, 9.6f}, {0, 0.95f, -1.2f}, 34);
    const int skins[3] = {13, 1, 16};
    std::vector<std::pair<Character*, int>> figures;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3; ++i) {
            // The front row stands at x = -1.25, 0 and 1.25; the back row is shifted by 0.6 to
            // -0.65, 0.6 and 1.85, so it shows through the gaps.
            const float x = (i - 1) * 1.25f + (row ? 0.6f : 0.0f);
            const float z = row ? -2.4f : 0.0f;
            // The yaw turns figures in proportion to their distance from the middle, -10 degrees
            // at x = 1.25. The numbers come out distinct: 17, 117 and 217 in front, 57, 157 and
            // 257 behind.
            Character* c = contestant(skins[i], row ? 3 : 0, {x, 0, z}, -x * 8, 17 + 100 * i + row * 40);
            figures.push_back({c, skins[i]});
        }
    world->step(20);
    const eng::Image img = shoot("avatar_lineup.png");
    // The front row was pushed first, so indices 0 to 2 are its three figures, one for each skin;
    // the back row is only drawn.
    for (int i = 0; i < 3; ++i)
        expectDressed(img, *figures[size_t(i)].first, figures[size_t(i)].second);
}

TEST_F(AvatarShots, RunningContestant) {
    aim({2.6f, 1.7f, 4.2f}, {0, 0.95f, 0}, 38);
    Character* c = contestant(20, 2, {0, 0, 0}, 20, 248);
    c->PlayAnimName("Run");
    world->step(14);
    const eng::Image img = shoot("avatar_running.png");
    const Vec3 hips = camera->worldToScreenPoint(c->figure()->findDeep("Hips")->position());
    const Rgb suit = at(img, hips);
    // The three channels must average below 200: a suit of (90, 150, 210) sums to 450 and passes,
    // a pale (230, 230, 230) sums to 690 and fails.
    EXPECT_LT(suit.r + suit.g + suit.b, 3 * 200) << "the figure's body should cover its hips on screen";
    EXPECT_EQ(c->animator()->currentStateName(0), "Run");
}

TEST_F(AvatarShots, KnockedDownContestant) {
    aim({2.4f, 2.2f, 4.6f}, {0, 0.4f, -0.6f}, 40);
    Character* c = contestant(12, 1, {0, 0, 0}, 0, 305);
    world->step(10);
    c->StartRun();
    world->step(10);
    c->Hit({0, 0, -2600}); // a blow from the front
    bool down = false;
    for (int i = 0; i < 70; ++i) {
        world->step();
        // Latched, because the figure may start to recover within the 70 frames while the picture
        // is still to be taken at their end.
        down = down || c->Puppet()->balanceState() == BalanceState::Unpinned;
    }
    const eng::Image img = shoot("avatar_knocked_down.png");
    EXPECT_TRUE(down);
    EXPECT_LT(c->Puppet()->musclePosition(0).y, 0.5f) << "the hips are near the ground";
    // The suit is striped: some pixel close around the chest shows its blue.
    const Vec3 chest = camera->worldToScreenPoint(c->Puppet()->musclePosition(8));
    bool blue = false;
    // Tries a grid of 7 by 7 points, two pixels apart, and stops at the first blue one, so a
    // single point landing on a stripe of another colour does not fail the test.
    for (int dy = -6; dy <= 6 && !blue; dy += 2)
        for (int dx = -6; dx <= 6 && !blue; dx += 2) {
            const Rgb suit = at(img, chest + Vec3(dx, dy, 0));
            blue = suit.b > suit.r + 40;
        }
    EXPECT_TRUE(blue) << "the sky-blue suit lies where the chest is";
}

TEST_F(AvatarShots, DeadContestantWithBlood) {
    Character* c = contestant(14, 0, {0, 0, 0}, 0, 456);
    world->step(10);
    c->StartRun();
    world->step(10);
    c->DeadEffect({0, 0.3f, 1});
    BloodEffects::Spawn(*world->scene, *c, {0, 0.4f, 1}, 0, 0.9f);
    // About 2.2 s, time for the body to come to rest and for the pool to appear and spread.
    world->step(130);
    // A second shot into the lying body: the spray shows beside the spreading pool.
    BloodEffects::Spawn(*world->scene, *c, {0.3f, 1, 0.2f}, 0, 5.0f);
    world->step(6);
    const Vec3 body = c->Puppet()->musclePosition(0);
    // Aimed only now, since where the body ends up is not known before the fall. The look-at point
    // is held at y = 0.15 to keep the ground around it in view.
    aim(body + Vec3(2.2f, 2.6f, 3.6f), {body.x, 0.15f, body.z}, 42);
    const eng::Image img = shoot("avatar_dead.png");
    EXPECT_EQ(c->Puppet()->state(), PuppetState::Dead);
    const BloodPool* pool = world->scene->findComponent<BloodPool>();
    ASSERT_NE(pool, nullptr);
    // Also makes sure the pool is wide enough for the rim point below to lie clear of its centre.
    EXPECT_GT(pool->currentRadius(), 0.3f);
    // The pool's rim, away from the body, is dark red on screen.
    const Vec3 p = pool->object()->position();
    // The offsets of 0.8 and 0.3 radii put the point about 0.85 radii from the centre, near the
    // edge but still inside. With a radius of 0.5 that is 0.4 along x and 0.15 back along z.
    const Vec3 rim = camera->worldToScreenPoint(
        {p.x + pool->currentRadius() * 0.8f, 0.01f, p.z - pool->currentRadius() * 0.3f});
    const Rgb blood = at(img, rim);
    // A ratio rather than a fixed gap, so that dark shades count too: (100, 50, 50) passes because
    // 100 exceeds 80. The upper limit on red then rules out a bright, sandy floor.
    EXPECT_GT(blood.r, blood.g * 1.6f) << "dark red: " << blood.r << "," << blood.g << "," << blood.b;
    EXPECT_LT(blood.r, 160);
}

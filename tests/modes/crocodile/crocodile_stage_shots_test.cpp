// Offscreen pictures of the crocodile's stage: the overview with three contestants seated
// round the open mouth, the close-up over the teeth, and the jaws snapped shut. Written
// to <build>/screenshots/crocodile/ for a look; the checks find the teeth and the toy on
// screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/render/render.h"
#include "gameplay/gameplay_world.h"
#include "modes/crocodile/crocodile_stage.h"

using namespace CrocodileDentist;
using eng::Vec3;

namespace {

constexpr int kW = 540, kH = 960;

struct CrocodileStageShots : ::testing::Test {
    eng::OffscreenPresenter presenter;
    std::unique_ptr<gameplay_test::World> world;
    Stage stage;
    StageDef def;
    eng::Camera* camera = nullptr;
    std::vector<Quorrel::Character*> seated;
    std::string dir = std::string(QUORREL_BINARY_DIR) + "/screenshots/crocodile";

    void SetUp() override {
        if (!eng::OffscreenPresenter::displayAvailable())
            GTEST_SKIP() << "no surfaceless EGL display can be made here";
        ASSERT_TRUE(presenter.open(kW, kH).ok);
        world = std::make_unique<gameplay_test::World>();
        presenter.pumpEvents(world->engine.input());
        std::filesystem::create_directories(dir);
        eng::Scene& scene = *world->scene;
        eng::SceneObject* sun = scene.create("Sun");
        sun->setRotation(eng::lookRotation(glm::normalize(Vec3(0.35f, -0.8f, -0.5f))));
        sun->add<eng::DirectionalLight>();
        stage = BuildStage(scene, def);
        const int skins[3] = {13, 1, 16};
        for (size_t i = 0; i < stage.seats.size(); ++i) {
            eng::SceneObject* seat = stage.seats[i];
            Quorrel::Character* c = world->spawn(seat->position(), seat->rotation());
            c->SetSkin(gameplay_test::authoredSkins().GetSkin(skins[i]));
            c->Init();
            c->SetBibNumber(int32_t(101 + 37 * i));
            c->PlayAnimName("SittingFloor_Idle_1");
            seated.push_back(c);
        }
        camera = scene.create("Main Camera")->add<eng::Camera>();
        camera->fieldOfView = 55;
    }

    void view(const eng::SceneObject* viewpoint) {
        camera->object()->setPosition(viewpoint->position());
        camera->object()->setRotation(viewpoint->rotation());
    }
    eng::Image shoot(const std::string& name) {
        presenter.renderer()->render(*camera, nullptr);
        EXPECT_TRUE(presenter.screenshot(dir + "/" + name).ok);
        return presenter.renderer()->readPixels();
    }
    static bool whiteAt(const eng::Image& img, Vec3 s) {
        const int x = std::clamp(int(s.x), 0, img.width - 1), y = std::clamp(int(s.y), 0, img.height - 1);
        const uint8_t* p = img.pixel(x, y);
        return p[0] > 190 && p[1] > 190 && p[2] > 170;
    }
};

TEST_F(CrocodileStageShots, OverviewCloseUpAndTheBite) {
    world->step(30);
    view(stage.cam1);
    const eng::Image overview = shoot("stage_overview.png");
    for (const Quorrel::Character* c : seated) {
        const Vec3 s = camera->worldToScreenPoint(c->figure()->findDeep("Head")->position());
        EXPECT_GT(s.x, 0);
        EXPECT_LT(s.x, kW);
        EXPECT_GT(s.z, 0);
    }
    view(stage.cam2);
    const eng::Image close = shoot("stage_close_up.png");
    int teethSeen = 0;
    for (const eng::SceneObject* tooth : stage.crocodile.teeth) {
        const Vec3 s = camera->worldToScreenPoint(tooth->transformPoint({0, 0.1f, 0}));
        teethSeen += (s.x > 0 && s.x < kW && s.y > 0 && s.y < kH && whiteAt(close, s)) ? 1 : 0;
    }
    EXPECT_EQ(teethSeen, int(stage.crocodile.teeth.size()));

    stage.crocodile.root->get<eng::Animator>()->play("Croc_Lock");
    world->step(30);
    view(stage.cam1);
    shoot("stage_bite.png");
}

} // namespace

// Offscreen pictures of the crocodile's stage: the overview with three contestants seated
// round the open mouth, the close-up over the teeth, and the jaws snapped shut. Written
// to <build>/screenshots/crocodile/ for a look; the checks find the teeth and the toy on
// screen.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "modes/crocodile/crocodile_stage.h"
#include "modes/support/stage_shots.h"

using namespace CrocodileDentist;
using eng::Vec3;

namespace {

// Builds the stage without the mode's controller: characters are placed on the seats by hand and
// the jaw clip is played directly, so the pictures depend on the stage alone and not on a game's
// progress.
struct CrocodileStageShots : testing_support::StageShots {
    Stage stage;
    StageDef def;
    std::vector<Quorrel::Character*> seated;

    CrocodileStageShots() : StageShots("crocodile", {0.35f, -0.8f, -0.5f}) {}

    void SetUp() override {
        StageShots::SetUp();
        // A skip or failure in the base set-up only returns from that function, so it is asked
        // about here before the world is used.
        if (setUpStopped()) return;
        eng::Scene& scene = *world->scene;
        stage = BuildStage(scene, def);
        // Indexed by seat, so there must be at least as many skins as the stage has seats.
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
        camera->fieldOfView = 55;
    }

    void view(const eng::SceneObject* viewpoint) {
        camera->object()->setPosition(viewpoint->position());
        camera->object()->setRotation(viewpoint->rotation());
    }
    // Takes a point in pixels. The blue limit is lower than the others so that a slightly yellow
    // white still passes: 200, 195, 175 counts as white.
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
    // Each head must fall within the picture's width and in front of the camera (z above 0); its
    // height on screen is not checked.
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
        // The bounds come before the colour because whiteAt() clamps to the picture's edge and
        // would otherwise judge a tooth off screen by an edge pixel.
        teethSeen += (s.x > 0 && s.x < kW && s.y > 0 && s.y < kH && whiteAt(close, s)) ? 1 : 0;
    }
    EXPECT_EQ(teethSeen, int(stage.crocodile.teeth.size()));

    stage.crocodile.root->get<eng::Animator>()->play("Croc_Lock");
    // The clip needs frames to close the jaws before the last picture, which is only saved and not
    // checked.
    world->step(30);
    view(stage.cam1);
    shoot("stage_bite.png");
}

} // namespace

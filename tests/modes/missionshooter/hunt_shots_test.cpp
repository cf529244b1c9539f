// Offscreen pictures of the hunt at a phone's size: the arena before play with the first
// play's hint, and mid-hunt the moment a shot lands (the tracer from the gun to the runner,
// the impact on it, the bars, the kill counter), and close up the gun held toward the aim
// point. Written to <build>/screenshots/missionshooter/
// for a look; the checks make sure the tracer and the bars are drawn where they are.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/aim_constraint.h"
#include "engine/core/image.h"
#include "engine/render/components.h"
#include "engine/render/presenter.h"
#include "engine/render/renderer.h"
#include "gameplay/arena/health_bar.h"
#include "gameplay/arena/ranged_weapon.h"
#include "hunt_run.h"

using namespace missionshooter_test;

namespace {

struct Rgb {
    int r, g, b;
};

class HuntShots : public ::testing::Test {
  protected:
    std::string dir = std::string(QUORREL_BINARY_DIR) + "/screenshots/missionshooter";
    std::unique_ptr<HuntRun> r;

    void SetUp() override {
        if (!eng::OffscreenPresenter::displayAvailable())
            GTEST_SKIP() << "no surfaceless EGL display can be made here; the pictures are not taken";
        std::filesystem::create_directories(dir);
    }
    void start(const std::string& name, uint64_t seed, const MissionShooter::Def& hunt = {}) {
        testing_support::ShellRunDef def = HuntDef(seed, hunt);
        def.offscreen = true;
        r = std::make_unique<HuntRun>(name, def);
    }

    eng::Image shoot(const std::string& name) {
        eng::Json a = r->run.request({{"cmd", "screenshot"}, {"path", dir + "/" + name + ".png"}});
        EXPECT_EQ(a["ok"], true) << a.dump();
        return r->run.host().presentation().presenter()->renderer()->readPixels();
    }
    static Rgb at(const eng::Image& img, const eng::Vec3& p) {
        const int x = std::clamp(int(p.x), 0, img.width - 1), y = std::clamp(int(p.y), 0, img.height - 1);
        const uint8_t* px = img.pixel(x, y);
        return {px[0], px[1], px[2]};
    }
    static eng::Vec3 onScreen(const eng::Vec3& world) {
        return eng::Camera::main()->worldToScreenPoint(world);
    }
    void expectBar(const eng::Image& img, const MissionShooter::PlayerController& f) {
        const eng::Vec3 fill = onScreen(f.healthBar->object()->transformPoint({-60, 11, 0}));
        ASSERT_GT(fill.z, 0);
        const Rgb c = at(img, fill);
        EXPECT_GT(c.r, c.g + 70) << "a red fill at " << fill.x << "," << fill.y;
    }
};

} // namespace

TEST_F(HuntShots, TheHintBeforeTheFirstTouchAndAShotLandingMidHunt) {
    start("shooter-shots", 7);
    ASSERT_TRUE(r->play());
    r->frames(20);
    ASSERT_TRUE(r->game()->tutorialShown());
    shoot("1_first_play_hint");
    r->touch("down", {0.5f, 0.85f}); // the thumb goes down: the hint goes
    r->frames(1);
    r->touch("up", {0.5f, 0.85f});
    r->frames(1);
    EXPECT_FALSE(r->game()->tutorialShown());

    // Into the hunt until a shot lands on a runner that has taken a hit before.
    auto* gun = dynamic_cast<Quorrel::Arena::RangedWeapon*>(r->player()->weapon.get());
    ASSERT_NE(gun, nullptr);
    const MissionShooter::PlayerController* hit = nullptr;
    ASSERT_TRUE(r->run.until(
        [&] {
            r->steerAtRunner();
            for (size_t i = 0; i < r->arena()->enemies.size() && !hit; ++i) {
                const MissionShooter::PlayerController* runner = r->runner(i);
                if (runner->alive() && runner->curHealth < runner->health - 4 && gun->missle->enabled())
                    hit = runner;
            }
            return hit != nullptr;
        },
        20));
    const eng::Image mid = shoot("2_mid_hunt");
    expectBar(mid, *hit);
    expectBar(mid, *r->player());
    // The tracer: bright, halfway between the muzzle and where the shot went.
    const eng::Vec3 halfway = (gun->missle->points[0] + gun->missle->points[1]) * 0.5f;
    const Rgb t = at(mid, onScreen(halfway));
    EXPECT_GT(t.r, 190);
    EXPECT_GT(t.g, 160);
    int impacts = 0;
    for (auto& b : r->arena()->bulletImpactsPool)
        impacts += b->object()->activeSelf();
    EXPECT_GE(impacts, 1) << "an impact on the runner";
    r->frames(40);
    shoot("3_hunt_on");
}

TEST_F(HuntShots, CloseUpTheGunIsHeldTowardTheAimPointWhileTheBodyFacesTheWalk) {
    start("shooter-gun", 8, {.totalRunners = 1, .cameraDistance = 4.5f});
    ASSERT_TRUE(r->play());
    MissionShooter::PlayerController& player = *r->player();
    MissionShooter::PlayerController& runner = *r->runner();
    // A runner ahead, the stick square to it: the body turns at most 60 degrees off the aim,
    // the arms and chest take the gun the rest of the way.
    const eng::Vec3 p = player.Body()->position();
    HuntRun::placeRunner(runner, p + eng::Vec3(0, 0, 3.5f), p + eng::Vec3(0, 0, 4.3f));
    runner.speed = 0.3f;
    player.speed = 0.3f;
    r->stick(1, 0);
    r->frames(60);
    ASSERT_LT(runner.curHealth, runner.health) << "the gun opened fire";
    const eng::AimConstraint* aim = player.aimRig.get();
    ASSERT_NE(aim, nullptr);
    EXPECT_FLOAT_EQ(aim->blend(), aim->weight) << "fully aimed";
    const eng::Vec3 toAim = glm::normalize(player.aimPosition->position() - aim->aimOrigin());
    EXPECT_LT(glm::dot(player.Body()->forward(), glm::normalize(Quorrel::Arena::Flat(toAim))), 0.8f)
        << "the body looks well off the aim";
    // The puppet's arms follow the aimed pose a little behind it: within 15 degrees.
    const float off = glm::degrees(std::acos(std::min(1.0f, glm::dot(aim->aimDirection(), toAim))));
    EXPECT_LT(off, 15) << "the barrel points at the aim point";
    shoot("4_gun_closeup");
}

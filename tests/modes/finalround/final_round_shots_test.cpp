// Offscreen pictures of the final round at a phone's size: the court before play, the
// duel mid-fight (bars, name tags, the player's arrow, a swing, blood) and the kill (the
// body flung limp, its bar empty) before the win popup comes up. Written to <build>/screenshots/finalround/
// for a look; the checks make sure the bars and the arrow are drawn where the fighters are.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/image.h"
#include "engine/render/components.h"
#include "engine/render/presenter.h"
#include "engine/render/renderer.h"
#include "final_round_run.h"
#include "gameplay/arena/health_bar.h"
#include "gameplay/effects/blood.h"

using namespace finalround_test;

namespace {

struct Rgb {
    int r, g, b;
};

class FinalRoundShots : public ::testing::Test {
  protected:
    std::string dir = std::string(QUORREL_BINARY_DIR) + "/screenshots/finalround";
    std::unique_ptr<FinalRoundRun> r;

    void SetUp() override {
        if (!eng::OffscreenPresenter::displayAvailable())
            GTEST_SKIP() << "no surfaceless EGL display can be made here; the pictures are not taken";
        std::filesystem::create_directories(dir);
        testing_support::ShellRunDef def = FinalRoundDef(8);
        def.offscreen = true;
        r = std::make_unique<FinalRoundRun>("finalround-shots", def);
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
    // Where a point of a fighter's bar (its canvas units) lands on the picture.
    static eng::Vec3 onBar(const FinalRound::PlayerController& f, eng::Vec2 local) {
        return eng::Camera::main()->worldToScreenPoint(
            f.healthBar->object()->transformPoint({local.x, local.y, 0}));
    }
    void expectBar(const eng::Image& img, const FinalRound::PlayerController& f) {
        const eng::Vec3 fill = onBar(f, {-60, 11});
        ASSERT_GT(fill.z, 0);
        const Rgb c = at(img, fill);
        EXPECT_GT(c.r, c.g + 70) << "a red fill at " << fill.x << "," << fill.y;
        EXPECT_GT(fill.x, 0);
        EXPECT_LT(fill.x, float(img.width)) << "the bar is on screen";
    }
};

} // namespace

TEST_F(FinalRoundShots, BeforePlayMidFightAndAfterTheKill) {
    ASSERT_TRUE(r->untilReady());
    r->frames(20);
    const eng::Image ready = shoot("1_ready");
    expectBar(ready, *r->opponent()); // the player's own is under the tap-to-play button
    // The arrow over the player's own fighter: yellow, above its name.
    const Rgb arrow = at(ready, onBar(*r->player(), {0, 104}));
    EXPECT_GT(arrow.r, 180);
    EXPECT_GT(arrow.g, 150);
    EXPECT_LT(arrow.b, 120);
    EXPECT_FALSE(r->opponent()->healthBar->arrow->object()->activeSelf());

    ASSERT_TRUE(r->play());
    // Into the duel until a blow lands, and a little more for the swing and the blood.
    ASSERT_TRUE(r->run.until(
        [&] {
            r->steerAtOpponent();
            return r->opponent()->curHealth < r->opponent()->health;
        },
        15));
    r->frames(5);
    const eng::Image fight = shoot("2_mid_fight");
    expectBar(fight, *r->player());
    expectBar(fight, *r->opponent());
    EXPECT_TRUE(r->player()->weapon->attacking()) << "a swing is under way";
    int sprays = 0;
    for (auto& b : r->arena()->hitBloodPool)
        sprays += b->object()->activeSelf();
    EXPECT_GE(sprays, 1) << "blood where the blow landed";

    ASSERT_TRUE(r->run.until(
        [&] {
            r->steerAtOpponent();
            return !r->opponent()->alive();
        },
        40));
    r->stick(0, 0);
    r->frames(36); // the body flung, the win popup still a moment away
    shoot("3_kill");
    EXPECT_FLOAT_EQ(r->opponent()->healthBar->fill(), 0);
    r->frames(120); // the body has landed: its pool spreads
    const Quorrel::BloodPool* pool = r->opponent()->deadBlood->get<Quorrel::BloodPool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->object()->activeSelf());
    EXPECT_GT(pool->currentRadius(), 0.1f) << "spreading";
}

// The candy mode played through the driver on an in-process run: tracing grooves, cracking
// and breaking the candy, the clock, the hand hint and the cheat.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "modes/dalgona/candy_run.h"
#include "modes/dalgona/candy_shapes.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"

using eng::Json;
using Quorrel::GameManager;
using Quorrel::GlobalInfo;
using testing_support::CandyRun;
using namespace Dalgona_Candy;

namespace {

// Tolerances below are written as multiples of this, so 3 * kFrame allows 0.05 s.
constexpr double kFrame = 1.0 / 60.0;

// A null body fails the check, and so does an empty list: without the final test, a layer that
// never built its fragments would pass as shattered.
bool allFragmentsDynamic(const DalgonaCandy_PhysicController& p) {
    for (const auto& b : p.rigids)
        if (!b || b->isKinematic()) return false;
    return !p.rigids.empty();
}

} // namespace

// The parameter is an index into AuthoredShapes() and is also the candy number given to CandyRun,
// so the two must list the candies in the same order.
class TraceGroove : public testing::TestWithParam<int> {};

TEST_P(TraceGroove, RemovesAtLeast95PercentAndWinsWithoutTouchingTheShape) {
    CandyRun c("candy-trace-" + std::to_string(GetParam()), GetParam());
    ASSERT_TRUE(c.play());
    EXPECT_EQ(c.state()["candy"], "Candy_" + AuthoredShapes()[size_t(GetParam())].name);
    c.traceGroove();
    Json s = c.state();
    EXPECT_EQ(s["cracks"], 0);
    // Cross-multiplied to stay in whole numbers: of 90 pieces, 86 removed is enough (8600 against
    // 8550) and 85 is not (8500).
    EXPECT_GE(s["piecesRemoved"].get<int>() * 100, s["totalPieces"].get<int>() * 95);
    EXPECT_EQ(s["gameState"], "End");
    EXPECT_FALSE(s["isPlaying"]);
    EXPECT_GE(s["sounds"]["crumble"].get<int>(), 1);
    // The win is reported 1.5 s after the last piece: the plate shatters, the shape stays whole.
    EXPECT_TRUE(allFragmentsDynamic(*c.gc()->currentCandy->physics[0]));
    // Entry 0 of physics belongs to the plate and entry 1 to the shape; a win may break only the
    // first.
    EXPECT_FALSE(c.gc()->currentCandy->physics[1]->IsBroken());
    // Checked before the wait below, which would also succeed if the popup had come up at once.
    EXPECT_FALSE(c.run.shown(GlobalInfo::CompletePopup));
    ASSERT_TRUE(c.run.until([&] { return c.run.shown(GlobalInfo::CompletePopup); }, 2));
    EXPECT_FALSE(c.run.shown(GlobalInfo::FailPopup));
}

// Range leaves out its upper end, so this gives 0 to 3. The candy's name becomes the test's
// suffix, and gtest needs such suffixes to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Candies, TraceGroove, testing::Range(0, 4),
                         [](const auto& p) { return AuthoredShapes()[size_t(p.param)].name; });

TEST(CandyScenario, HalfTheGrooveIsNotAWinAndEachPieceCountsOnce) {
    CandyRun c("candy-half", 2);
    ASSERT_TRUE(c.play());
    // Taken before the trace because the list starts at the piece nearest the tip; asked for
    // afterwards, it would start somewhere else along the groove.
    const std::vector<eng::Vec3> pts = c.groovePoints();
    // The touch stays down so that the moves further below continue the same press.
    c.traceGroove(0.5f, false);
    Json s = c.state();
    const int total = s["totalPieces"];
    const int removed = s["piecesRemoved"];
    EXPECT_NEAR(removed, total / 2, 6);
    // The percentage is cut off, not rounded: 41 pieces of 90 is 45.6 percent and reads "45".
    EXPECT_EQ(s["progressText"], std::to_string(int(float(removed) / float(total) * 100)));
    EXPECT_EQ(s["gameState"], "Play");
    EXPECT_EQ(s["cracks"], 0);
    // Going back over the cut part removes nothing more.
    for (size_t i = pts.size() / 2 - 4; i-- > 4;)
        c.moveWorld(c.tip(), pts[i]);
    // With 90 pieces the loop above visits indices 40 down to 4, keeping a few pieces away from
    // both ends of the cut, where a move could still reach an uncut piece.
    EXPECT_EQ(c.state()["piecesRemoved"], removed);
}

TEST(CandyScenario, TwoCracksAreSurvivedTheThirdBreaksTheCandyAndLosesOneSecondLater) {
    CandyRun c("candy-cracks", 1);
    ASSERT_TRUE(c.play());
    // Where the needle rests before any press; after each survived crack the tip has to be back
    // here.
    const eng::Vec3 start = c.gc()->transformStartPoint->position();
    for (int crack = 1; crack <= 2; ++crack) {
        c.stabShape();
        Json s = c.state();
        EXPECT_EQ(s["cracks"], crack);
        EXPECT_TRUE(s["isPlaying"]);
        EXPECT_FALSE(s["canPress"]); // the needle is on its way back
        // The decal lies where the needle met the shape, pointing away from the centre.
        const eng::SceneObject* decal = c.gc()->cracks[size_t(crack - 1)].get();
        ASSERT_TRUE(decal->activeSelf());
        // In the candy's own space x and y are the outline's axes, and the conversion to Vec2
        // drops the depth.
        const eng::Vec2 local =
            eng::Vec2(c.gc()->currentCandy->object()->inverseTransformPoint(decal->position()));
        // Shape 1 has to match the candy number given to the run above. The decal is expected
        // about colliderInset from the outline because the needle meets the shape's collider, not
        // the drawn edge.
        const float toEdge = DistanceToOutline(AuthoredShapes()[1].outline, local);
        EXPECT_NEAR(toEdge, CandyDims::colliderInset, 0.03f);
        // The candy's plane is the world's y-z plane, so x is cleared; this takes the candy's
        // centre to be at y = 0, z = 0. A dot product above 0.99 then allows a turn of about 8
        // degrees.
        const eng::Vec3 radial = glm::normalize(eng::Vec3(0, decal->position().y, decal->position().z));
        EXPECT_GT(glm::dot(decal->right(), radial), 0.99f);
        // Gives the needle about 0.35 s to travel back; the next stab needs canPress to be true
        // again.
        c.run.frames(int(0.35 / kFrame));
        s = c.state();
        EXPECT_TRUE(s["canPress"]);
        EXPECT_LT(glm::length(c.tip() - start), 1e-3f);
        EXPECT_EQ(s["sounds"]["crack_" + std::to_string(crack)], 1);
    }
    const double brokeAt = c.stabShape();
    // stabShape gives -1 when no crack was counted, which would make the delay measured below
    // meaningless.
    ASSERT_GT(brokeAt, 0);
    Json s = c.state();
    EXPECT_EQ(s["cracks"], 3);
    EXPECT_FALSE(s["isPlaying"]);
    EXPECT_EQ(s["gameState"], "End");
    EXPECT_EQ(s["sounds"]["crack_3"], 1);
    // Unlike a win, a loss breaks the shape as well as the plate, so every layer is checked.
    for (const auto& p : c.gc()->currentCandy->physics)
        EXPECT_TRUE(allFragmentsDynamic(*p));
    EXPECT_FALSE(c.gc()->currentCandy->Inner_Collider->activeSelf());
    for (const auto& k : c.gc()->cracks)
        EXPECT_FALSE(k->activeSelf());
    // The fragments fall.
    const float y0 = c.gc()->currentCandy->physics[0]->objPhysics[0]->position().y;
    ASSERT_TRUE(c.run.until([&] { return c.run.shown(GlobalInfo::FailPopup); }, 3));
    // The wait ends on the first frame that shows the popup, so the difference is the delay
    // between the third crack and the loss.
    EXPECT_NEAR(c.run.now() - brokeAt, 1.0, 3 * kFrame);
    EXPECT_LT(c.gc()->currentCandy->physics[0]->objPhysics[0]->position().y, y0 - 1.0f);
    EXPECT_FALSE(c.run.shown(GlobalInfo::CompletePopup));
}

TEST(CandyScenario, LettingGoAndPressingAgainKeepsTheNeedleWhereItWas) {
    CandyRun c("candy-regrab", 0);
    ASSERT_TRUE(c.play());
    const eng::Vec3 t0 = c.tip();
    c.touch("down", c.screenOf(t0));
    c.moveWorld(t0, t0 + eng::Vec3(0, 0.3f, 0.2f));
    c.touch("up", c.screenOf(t0 + eng::Vec3(0, 0.3f, 0.2f)));
    const eng::Vec3 t1 = c.tip();
    EXPECT_LT(glm::length(t1 - (t0 + eng::Vec3(0, 0.3f, 0.2f))), 2e-3f);
    EXPECT_FALSE(c.state()["isPress"]);
    // A press far from the needle does not move it; the drag moves it by the finger's move.
    const eng::Vec3 grab = t1 + eng::Vec3(0, -0.4f, -0.5f);
    c.touch("down", c.screenOf(grab));
    EXPECT_LT(glm::length(c.tip() - t1), 1e-4f);
    c.moveWorld(grab, grab + eng::Vec3(0, 0.1f, -0.1f));
    EXPECT_LT(glm::length(c.tip() - (t1 + eng::Vec3(0, 0.1f, -0.1f))), 2e-3f);
    // Both drags only had y and z parts; the needle must not have drifted off the candy's plane.
    EXPECT_NEAR(c.tip().x, kCandyPlaneX, 1e-5f);
    c.touch("up", c.screenOf(grab));
    const Json s = c.state();
    EXPECT_NEAR(s["needleTip"][1].get<double>(), c.tip().y, 1e-5);
}

TEST(CandyScenario, TheClockLosesAt30SecondsAndWarnsOnceAt6) {
    CandyRun c("candy-clock", 3);
    ASSERT_TRUE(c.play());
    const double started = c.run.now();
    // Stops a little above 6 s so that the silence before the warning can be checked.
    ASSERT_TRUE(c.run.until([&] { return c.gc()->timeLeft <= 6.1f; }, 30));
    // The default of 0 covers a sound that has no entry because it has not been played.
    EXPECT_EQ(c.state()["sounds"].value("warning", 0), 0);
    ASSERT_TRUE(c.run.until([&] { return c.state()["sounds"].value("warning", 0) == 1; }, 1));
    EXPECT_NEAR(c.gc()->timeLeft, 6.0, 2 * kFrame);
    // The clock text drops the fraction: just under 6 s left already reads "0:05".
    EXPECT_EQ(c.run.request({{"cmd", "state"}})["clock"], "0:05");
    ASSERT_TRUE(c.run.until([&] { return !c.gc()->isPlaying; }, 7));
    EXPECT_NEAR(c.run.now() - started, 30.0, 3 * kFrame);
    EXPECT_EQ(c.state()["gameState"], "End");
    EXPECT_TRUE(allFragmentsDynamic(*c.gc()->currentCandy->physics[1]));
    ASSERT_TRUE(c.run.until([&] { return c.run.shown(GlobalInfo::FailPopup); }, 2));
    // The popup follows the end of play by one second, as it does after the third crack: 30 + 1.
    EXPECT_NEAR(c.run.now() - started, 31.0, 3 * kFrame);
    // Counted again at the very end, since the wait above stopped at the first warning and would
    // miss a repeat in the last seconds.
    EXPECT_EQ(c.state()["sounds"].value("warning", 0), 1);
}

TEST(CandyScenario, TheHandHintShowsOnTheFirstGameOnlyAndGoesAtTheFirstPress) {
    CandyRun c("candy-hint", 0);
    ASSERT_TRUE(c.untilReady());
    EXPECT_FALSE(c.state()["handTutorial"]);
    ASSERT_TRUE(c.play());
    EXPECT_TRUE(c.state()["handTutorial"]);
    // The key is set while the hint is still showing, so it does not depend on the player ever
    // pressing.
    EXPECT_EQ(c.run.host().prefs().getInt(kTutorialKey, 0), 1);
    c.touch("down", c.screenOf(c.tip()));
    EXPECT_FALSE(c.state()["handTutorial"]);
    c.touch("up", c.screenOf(c.tip()));
    // The shell sets the same scene up again for a replay: no hint this time.
    GameManager::loadSceneCompleted.invoke();
    ASSERT_TRUE(c.play());
    EXPECT_FALSE(c.state()["handTutorial"]);
}

TEST(CandyScenario, TheCheatWinsAtOnce) {
    CandyRun c("candy-cheat", 2);
    ASSERT_TRUE(c.untilReady());
    GameManager::onShowCheat.invoke(); // not playing yet: nothing
    EXPECT_EQ(c.state()["piecesRemoved"], 0);
    ASSERT_TRUE(c.play());
    GameManager::onShowCheat.invoke();
    const Json s = c.state();
    // Read with no frames run in between: the cheat has to end the game within its own call.
    EXPECT_EQ(s["gameState"], "End");
    EXPECT_DOUBLE_EQ(s["progress"].get<double>(), 1.0);
    EXPECT_EQ(s["progressText"], "100");
    ASSERT_TRUE(c.run.until([&] { return c.run.shown(GlobalInfo::CompletePopup); }, 2));
}

TEST(CandyScenario, AReplaySetsTheCandyUpWholeAgain) {
    CandyRun c("candy-replay", 1);
    ASSERT_TRUE(c.play());
    c.stabShape();
    c.traceGroove(0.4f);
    GameManager::loadSceneCompleted.invoke();
    const Json s = c.state();
    EXPECT_EQ(s["gameState"], "Ready");
    EXPECT_EQ(s["cracks"], 0);
    EXPECT_EQ(s["piecesRemoved"], 0);
    EXPECT_EQ(s["progressText"], "0%");
    // The counters above could read zero while pieces stayed hidden, so the objects themselves are
    // checked too.
    for (const auto& layer : c.gc()->currentCandy->layers)
        for (const auto& p : layer->pieces)
            EXPECT_TRUE(p->object()->activeSelf());
    for (const auto& k : c.gc()->cracks)
        EXPECT_FALSE(k->activeSelf());
}

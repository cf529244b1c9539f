/*
 * Exercises the Animator on a root with two children, using clips that turn one child about y by
 * known angles, so a single yaw reading shows which clip plays, how far it has run and how
 * strongly it is blended. Each test calls make() to build the controller, starts a state with play
 * or crossFade, and steps time with update. update(0) applies a pose without advancing time, which
 * is why it comes before most readings.
 */
#include <gtest/gtest.h>

#include "engine/anim/anim.h"

using namespace eng;

namespace {

// Takes the y angle straight from the quaternion, in the range -180 to 180. A 90 degree turn has w
// = y = 0.707, which gives atan2(1, 0) = 90.
float yawOf(const Quat& q) {
    return glm::degrees(std::atan2(2 * (q.w * q.y + q.x * q.z), 1 - 2 * (q.x * q.x + q.y * q.y)));
}

// A clip turning "Bone" about y: constant `yaw`, or a ramp 0 -> yaw over the length (a
// looping ramp peaks halfway and comes back).
Clip yawClip(std::string name, float length, float yaw, bool loop, bool ramp = false) {
    Clip c{.name = std::move(name), .length = length, .loop = loop, .interpolation = Interpolation::Linear};
    // A looping ramp to 80 over 1 s has keys at 0 s and 0.5 s only. The way back to 0 comes from
    // wrapping round to the first key, so it reads 40 at 0.25 s and 80 at 0.5 s.
    ClipTrack t{"Bone", {}, {}};
    if (ramp)
        t.rotations = {{0, {0, 0, 0}, {}}, {loop ? length / 2 : length, {0, yaw, 0}, {}}};
    else
        t.rotations = {{0, {0, yaw, 0}, {}}};
    c.tracks.push_back(t);
    finalizeClip(c);
    return c;
}

struct AnimatorTest : ::testing::Test {
    // Declared before root, so it is destroyed after root and the Animator that uses its clips.
    AnimLibrary lib;
    SceneObject root{"Root"};
    SceneObject* bone = root.createChild("Bone");
    SceneObject* arm = root.createChild("Arm");
    Animator* anim = nullptr;

    void SetUp() override {
        // A holds 0 and B holds 90, so the yaw of a blend of the two tells B's share: about 45 at
        // one half.
        lib.addClip(yawClip("A", 1.0f, 0, true));
        lib.addClip(yawClip("B", 1.0f, 90, true));
        lib.addClip(yawClip("Ramp", 2.0f, 80, false, true));
        lib.addClip(yawClip("Loop", 1.0f, 80, true, true));
        lib.addClip(yawClip("Slow", 4.0f, 40, true));
        Clip ev = yawClip("Events", 1.0f, 10, true);
        ev.events = {{0.25f, "Tick"}};
        lib.addClip(ev);
        Clip upper = yawClip("Upper", 1.0f, 0, true);
        upper.tracks[0].target = "Arm";
        // Set after yawClip has already finalised the clip, so this key brings its own quaternion
        // where the keys in yawClip leave it blank.
        upper.tracks[0].rotations = {{0, {0, 60, 0}, eulerDegrees({0, 60, 0})}};
        lib.addClip(upper);
    }
    // Move blends A at Speed 0 into B at Speed 1, and A opts out of AnimSpeed so that standing
    // still does not freeze. The Go transition has duration 0 and so completes within one update.
    // Returned by value, so a test may alter its copy before calling make.
    ControllerDef def() {
        return ControllerDef{
            .name = "Test",
            .parameters = {{"Speed", ParameterType::Float, 0},
                           {"AnimSpeed", ParameterType::Float, 1},
                           {"Go", ParameterType::Trigger, 0}},
            .layers =
                {{.name = "Base",
                  .states =
                      {{.name = "A", .motions = {{.clip = "A"}}},
                       {.name = "B", .motions = {{.clip = "B"}}},
                       {.name = "Ramp", .motions = {{.clip = "Ramp"}}},
                       {.name = "Loop", .motions = {{.clip = "Loop"}}},
                       {.name = "Events", .motions = {{.clip = "Events"}}},
                       {.name = "Move",
                        .motions = {{.clip = "A", .threshold = 0, .scaledBySpeedParameter = false},
                                    {.clip = "B", .threshold = 1}},
                        .blendParameter = "Speed",
                        .speedParameter = "AnimSpeed"},
                       {.name = "Scaled", .motions = {{.clip = "Loop"}}, .speedParameter = "AnimSpeed"}},
                  .transitions = {{.from = "", .to = "B", .conditions = {{"Go"}}, .duration = 0}}},
                 {.name = "Top",
                  .weight = 0.5f,
                  .states = {{.name = "Empty"}, {.name = "Upper", .motions = {{.clip = "Upper"}}}}}},
        };
    }
    // Has to come first in each test, after SetUp has filled lib; anim is null until then.
    void make(const ControllerDef& d) { anim = root.add<Animator>(Controller::build(d, lib)); }
    float yaw() const { return yawOf(bone->localRotation()); }
};

} // namespace

TEST_F(AnimatorTest, PlayAtNormalisedTimeAndUpdateZeroPosesWithoutMovingTime) {
    make(def());
    anim->play("Ramp", 0, 0.5f);
    EXPECT_EQ(anim->currentStateName(0), "Ramp");
    EXPECT_NEAR(yaw(), 0, 1e-3); // nothing posed before an update
    anim->update(0);
    // Half of the 2 s ramp is 1 s, and half of 80 degrees is 40. Another 0.5 s gives 1.5 / 2 =
    // 0.75 and 60 degrees.
    EXPECT_NEAR(yaw(), 40, 0.05);
    EXPECT_DOUBLE_EQ(anim->currentStateInfo(0).normalizedTime, 0.5);
    EXPECT_FLOAT_EQ(anim->currentStateInfo(0).length, 2.0f);
    anim->update(0.5f);
    EXPECT_NEAR(anim->currentStateInfo(0).normalizedTime, 0.75, 1e-6);
    EXPECT_NEAR(yaw(), 60, 0.05);
}

TEST_F(AnimatorTest, PlayWithoutATimeKeepsARunningStateAndRestartsOthers) {
    make(def());
    anim->play("Loop", 0, 0.3f);
    anim->update(0.1f);
    anim->play("Loop");
    // 0.3 plus 0.1 s of a 1 s clip. Playing the running state again without a time leaves that
    // alone, whereas a change of state starts at 0.
    EXPECT_NEAR(anim->currentStateInfo(0).normalizedTime, 0.4, 1e-6);
    anim->play("Ramp");
    EXPECT_DOUBLE_EQ(anim->currentStateInfo(0).normalizedTime, 0.0);
}

TEST_F(AnimatorTest, SpeedZeroPausesAndSpeedScalesPlayback) {
    make(def());
    anim->play("Ramp", 0, 0);
    anim->speed = 0;
    anim->update(1.0f);
    EXPECT_DOUBLE_EQ(anim->currentStateInfo(0).normalizedTime, 0.0);
    anim->speed = 2;
    anim->update(0.25f);
    // 0.25 s at double speed is 0.5 s of a 2 s clip, so 0.25 of its length and 20 degrees.
    EXPECT_NEAR(anim->currentStateInfo(0).normalizedTime, 0.25, 1e-6);
    EXPECT_NEAR(yaw(), 20, 0.05);
}

TEST_F(AnimatorTest, CrossFadeBlendsOverTheNormalisedDurationOfTheSourceState) {
    make(def());
    anim->play("A", 0, 0);
    anim->update(0);
    anim->crossFade("B", 0.4f); // 0.4 of A's 1 s
    EXPECT_TRUE(anim->isInTransition(0));
    EXPECT_EQ(anim->currentStateName(0), "A");
    // Until the fade ends the target counts as the next state, and A stays the current one.
    EXPECT_EQ(anim->nextStateInfo(0).name, "B");
    // Weights are linear in time; rotations blend by normalised sum (exact at the middle).
    const struct {
        float dt, yaw, tolerance;
    } steps[] = {{0.1f, 22.5f, 1.5f}, {0.1f, 45, 0.05f}, {0.1f, 67.5f, 1.5f}, {0.1f, 90, 0.05f}};
    for (const auto& s : steps) {
        anim->update(s.dt);
        // The quarter points need the wider tolerance: with B at 0.25 the normalised sum gives
        // about 21.6 degrees, not 22.5. The last step brings the total to 0.4 s, where the fade is
        // over.
        EXPECT_NEAR(yaw(), s.yaw, s.tolerance) << "after " << s.dt;
    }
    EXPECT_FALSE(anim->isInTransition(0));
    EXPECT_EQ(anim->currentStateName(0), "B");
}

TEST_F(AnimatorTest, SpeedParameterDrivesTheBlendAndAnimSpeedScalesItsRate) {
    make(def());
    anim->play("Move", 0, 0);
    // Values beyond the thresholds are clamped: 3 gives the same pose as 1, and -1 the same as 0.
    const struct { float speed, yaw; } table[] = {{0, 0}, {0.5f, 45}, {1, 90}, {3, 90}, {-1, 0}};
    for (const auto& row : table) {
        anim->setFloat("Speed", row.speed);
        anim->update(0);
        EXPECT_NEAR(yaw(), row.yaw, 0.5) << "Speed " << row.speed;
    }
    // AnimSpeed scales the moving motion only: at full speed it sets the rate...
    anim->play("Scaled", 0, 0);
    anim->setFloat("AnimSpeed", 0.5f);
    anim->update(0.5f);
    // 0.5 s at half rate is 0.25 of the 1 s clip.
    EXPECT_NEAR(anim->currentStateInfo(0).normalizedTime, 0.25, 1e-6);
    // ...while a standing blend keeps breathing at its own rate when AnimSpeed is 0.
    anim->play("Move", 0, 0);
    anim->setFloat("Speed", 0);
    anim->setFloat("AnimSpeed", 0);
    anim->update(0.5f);
    EXPECT_NEAR(anim->currentStateInfo(0).normalizedTime, 0.5, 1e-6);
    EXPECT_EQ(anim->currentClipName(0), "A");
    anim->setFloat("Speed", 0.75f);
    // Read with no update after setFloat, so the weights have to follow the parameter at once:
    // 0.75 for B, which leaves 0.25 for A.
    const auto clips = anim->currentClipInfo(0);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].clip, "B"); // heaviest first
    EXPECT_NEAR(clips[0].weight, 0.75f, 1e-6);
}

TEST_F(AnimatorTest, MissingStatesAndParametersAreLoggedAndChangeNothing) {
    make(def());
    anim->play("B", 0, 0);
    anim->update(0);
    anim->play("Screaming");
    anim->crossFade("Congra", 0.2f);
    // The controller has two layers, 0 and 1, so layer 7 here and layer 9 below are out of range.
    anim->play("B", 7);
    anim->setFloat("NoSuchParameter", 3);
    anim->setLayerWeight(9, 1);
    EXPECT_EQ(anim->currentStateName(0), "B");
    EXPECT_FALSE(anim->isInTransition(0));
    anim->update(0.1f);
    EXPECT_NEAR(yaw(), 90, 0.05);
}

TEST_F(AnimatorTest, TriggersFireTransitionsOnceAndAreConsumed) {
    make(def());
    anim->play("A", 0, 0);
    anim->setTrigger("Go");
    anim->update(0.1f);
    EXPECT_EQ(anim->currentStateName(0), "B");
    // The trigger was used up by the first transition. Were it still set, the next update would
    // carry A over to B again.
    anim->play("A", 0, 0);
    anim->update(0.1f);
    EXPECT_EQ(anim->currentStateName(0), "A");
}

TEST_F(AnimatorTest, ClipEventsFireOncePerLoop) {
    make(def());
    int ticks = 0;
    anim->onEvent("Tick", [&](const AnimationEvent& e) {
        EXPECT_EQ(e.state, "Events");
        ++ticks;
    });
    anim->play("Events", 0, 0);
    // 60 steps of 0.05 s make 3 s of a 1 s clip, which passes the event at 0.25 s three times.
    for (int i = 0; i < 60; ++i)
        anim->update(0.05f); // three loops
    EXPECT_EQ(ticks, 3);
    // No time passes, so no event may fire, even though the playhead was updated.
    anim->update(0);
    EXPECT_EQ(ticks, 3);
}

TEST_F(AnimatorTest, UpperLayerBlendsByWeightOnlyWhereItsClipsPose) {
    make(def());
    anim->play("B", 0, 0);
    // Upper has a track for Arm only, so the top layer has no say over Bone whatever its weight.
    anim->play("Upper", 1, 0);
    anim->update(0);
    EXPECT_NEAR(yaw(), 90, 0.05);                       // base layer untouched by "Upper"
    EXPECT_NEAR(yawOf(arm->localRotation()), 30, 0.05); // half of 60 at weight 0.5
    anim->setLayerWeight(1, 1);
    anim->update(0);
    EXPECT_NEAR(yawOf(arm->localRotation()), 60, 0.05);
    // Arm has no track in B, so without the upper layer it must return to rest and not keep its
    // last pose.
    anim->setLayerWeight(1, 0);
    anim->update(0);
    EXPECT_NEAR(yawOf(arm->localRotation()), 0, 0.05); // back to rest under the base layer
}

TEST_F(AnimatorTest, RebindKeepsStateTimeAndParametersOnANewFigure) {
    make(def());
    anim->play("Loop", 0, 0.25f);
    anim->setFloat("Speed", 0.7f);
    anim->update(0);
    // Renamed before rebind, so that the name "Bone" leads to the new object alone.
    bone->setName("Old"); // the skin change: a new object takes the name
    SceneObject* fresh = root.createChild("Bone");
    EXPECT_TRUE(anim->rebind());
    anim->update(0);
    EXPECT_EQ(anim->currentStateName(0), "Loop");
    EXPECT_DOUBLE_EQ(anim->currentStateInfo(0).normalizedTime, 0.25);
    EXPECT_FLOAT_EQ(anim->getFloat("Speed"), 0.7f);
    // A quarter into Loop is halfway up the ramp, so 40. The next 0.25 s reaches the peak of 80 on
    // the new object, while the old one stays at 40.
    EXPECT_NEAR(yawOf(fresh->localRotation()), 40, 0.05);
    anim->update(0.25f);
    EXPECT_NEAR(yawOf(fresh->localRotation()), 80, 0.05);
    EXPECT_NEAR(yawOf(bone->localRotation()), 40, 0.05); // the old object is left alone
}

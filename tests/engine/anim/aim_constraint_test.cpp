/*
 * Drives an AimConstraint that turns a chain of bones until a muzzle carried in the hand points at
 * a target. The AimRig fixture builds a scene, a skeleton, a holding clip and the gun, and the
 * tests then set a target, tick the engine and measure the angle left over. Tests that compare
 * with the plain animation tick once before aiming is switched on and keep that pose as the
 * reference. Since the clip holds still, a later difference in the bones comes from the
 * constraint.
 */
#include <gtest/gtest.h>

#include "engine/anim/anim.h"

using namespace eng;

namespace {

float degreesBetween(const Vec3& a, const Vec3& b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// A figure turned and moved off the origin, holding a pistol out in the right hand (the
// barrel along the forearm, the muzzle above and ahead of the fist), animated by a hold
// clip through the frame's animation step.
struct AimRig : testing::Test {
    static constexpr float kFrame = 1.0f / 60;

    Engine engine;
    // Built from engine, so it must stay declared after it: members are initialised in order of
    // declaration.
    AnimationSystem system{engine};
    Scene* scene = nullptr;
    SceneObject* figure = nullptr;
    Skeleton* skeleton = nullptr;
    SceneObject* muzzle = nullptr;
    AimConstraint* aim = nullptr;

    // The order matters: the skeleton supplies the hand that the gun hangs on, and the muzzle must
    // exist before aimFrom is given it.
    void SetUp() override {
        SceneRegistry::global().add("AimRigTest", 0, [](Scene&) {});
        scene = engine.scenes().loadImmediate("AimRigTest");
        figure = scene->create("Figure");
        figure->setPosition({3, 0, -2});
        figure->setEuler({0, 40, 0});
        skeleton = Skeleton::build(*figure);

        // Shared by all tests of this fixture in one process; each SetUp adds the same Hold clip
        // to it again.
        static AnimLibrary lib;
        Clip hold{.name = "Hold", .length = 1.0f, .loop = true, .interpolation = Interpolation::Linear};
        // One key per track makes a constant pose, which is what allows the tests to compare
        // rotations for exact equality many frames apart.
        hold.tracks.push_back({"UpperArm_R", {{0, {-75, 0, 8}, {}}}, {}});
        hold.tracks.push_back({"LowerArm_R", {{0, {-15, 0, 0}, {}}}, {}});
        hold.tracks.push_back({"Chest", {{0, {5, 0, 0}, {}}}, {}});
        finalizeClip(hold);
        lib.addClip(hold);
        ControllerDef def{
            .name = "AimRig",
            .layers = {{.name = "Base", .states = {{.name = "Hold", .motions = {{.clip = "Hold"}}}}}}};
        figure->add<Animator>(Controller::build(def, lib));

        SceneObject* gun = skeleton->bone(bones::HandR)->createChild("Gun");
        gun->setLocalPosition({0, -0.06f, 0.04f});
        gun->setLocalEuler({90, 0, 0});
        // The muzzle sits off the hand's own axis, so pointing the hand at the target is not
        // enough; the aim has to be measured from here.
        muzzle = gun->createChild("Muzzle");
        muzzle->setLocalPosition({0, 0.05f, 0.2f});

        aim = figure->add<AimConstraint>();
        // Each link names a bone, its weight and its limit in degrees. Links run from the body
        // outward, and each bone must lie under the one before it, or setChain returns false.
        ASSERT_TRUE(aim->setChain({{bones::Spine, 1, 30},
                                   {bones::Chest, 1, 30},
                                   {bones::UpperArmR, 1, 70},
                                   {bones::LowerArmR, 0.5f, 30},
                                   {bones::HandR, 0.5f, 30}}));
        ASSERT_TRUE(aim->aimFrom(*muzzle));
    }

    // targetPosition is in world space, while the test cases are written as seen from the figure.
    Vec3 inFigure(const Vec3& p) const { return figure->transformPoint(p); }
    // The line to the target starts at the aim origin, which moves as the bones turn, so this must
    // be read after the frame has run.
    float aimError() const {
        return degreesBetween(aim->aimDirection(), aim->aimTarget() - aim->aimOrigin());
    }
    // Ticks the whole engine and not the constraint alone, so the clip poses the bones afresh
    // before each aim. 30 frames are half a second.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.tick(kFrame);
    }
    // Copies the rotations in bone index order, so two snapshots can be compared entry by entry.
    std::vector<Quat> localRotations() const {
        std::vector<Quat> out;
        for (int i = 0; i < skeleton->boneCount(); ++i)
            out.push_back(skeleton->bone(i)->localRotation());
        return out;
    }
};

} // namespace

TEST_F(AimRig, PointsTheBarrelAtTargetsAllAround) {
    struct Case {
        const char* name;
        Vec3 target; // in the figure's frame: +z ahead, +x right
    } cases[] = {
        {"ahead, far", {0.3f, 1.4f, 25}}, {"left", {-6, 1.3f, 3}},
        {"right", {6, 1.2f, 2}},          {"up", {0.5f, 7, 4}},
        {"down", {0.4f, 0, 2.5f}},        {"behind-ish", {-5, 1.3f, -2}},
        {"near", {0.5f, 1.2f, 1.3f}},     {"far, off to the right", {40, 3, 30}},
    };
    aim->setAiming(true);
    // Skips the fade, so that a single frame per target is enough to reach it.
    aim->snapBlend();
    for (const Case& c : cases) {
        aim->targetPosition = inFigure(c.target);
        frames(1);
        EXPECT_LE(aimError(), 2.0f) << c.name;
        // The gun is parented to the hand: it shows the aimed pose this very frame.
        EXPECT_LE(degreesBetween(muzzle->forward(), aim->targetPosition - muzzle->position()), 2.0f)
            << c.name;
    }
}

TEST_F(AimRig, FollowsATargetObject) {
    SceneObject* point = scene->create("AimPoint");
    aim->target = point;
    aim->targetPosition = inFigure({0, 1, 10}); // ignored while the object is set
    aim->setAiming(true);
    aim->snapBlend();
    // The object moves between frames without another call on the constraint, so its position has
    // to be read anew each frame.
    for (const Vec3 p : {Vec3(-3, 1.4f, 6), Vec3(4, 1.4f, 5)}) {
        point->setPosition(inFigure(p));
        frames(1);
        EXPECT_LE(degreesBetween(aim->aimDirection(), point->position() - aim->aimOrigin()), 2.0f);
    }
}

TEST_F(AimRig, AtWeightZeroOrSwitchedOffTheAnimationIsUntouched) {
    // The bones hold the clip's pose only after a frame; a snapshot taken earlier would record the
    // rest pose.
    frames(1);
    const std::vector<Quat> animated = localRotations();
    aim->targetPosition = inFigure({-5, 2, 3});

    aim->setAiming(true);
    aim->weight = 0;
    frames(5);
    EXPECT_EQ(localRotations(), animated);

    aim->weight = 1;
    frames(30);
    // Shows that the target does call for a turn; without this the equality checks around it would
    // prove nothing.
    EXPECT_NE(localRotations(), animated);
    aim->setAiming(false);
    frames(30);
    EXPECT_EQ(aim->blend(), 0);
    EXPECT_EQ(localRotations(), animated);
}

TEST_F(AimRig, FadesInAndOutSmoothlyAndMonotonically) {
    aim->targetPosition = inFigure({-4, 1.6f, 3});
    frames(1);
    const float unaimed = aimError();
    // The fade needs a large turn to work on: with a small starting error the checks on each frame
    // would say little.
    ASSERT_GT(unaimed, 30);

    // A quarter of a second is 15 frames at 1/60, so the fade ends halfway through the 30 frames
    // of each loop.
    aim->fadeSeconds = 0.25f;
    aim->setAiming(true);
    float last = unaimed;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        const float e = aimError();
        // The small slack absorbs float noise once the error has settled.
        EXPECT_LE(e, last + 1e-3f) << "frame " << i;
        // No pop: a frame moves the barrel by about a fifteenth of the turn at most.
        EXPECT_LE(last - e, unaimed / 10) << "frame " << i;
        last = e;
    }
    EXPECT_EQ(aim->blend(), 1);
    EXPECT_LE(last, 2.0f);

    aim->setAiming(false);
    for (int i = 0; i < 30; ++i) {
        frames(1);
        const float e = aimError();
        EXPECT_GE(e, last - 1e-3f) << "frame " << i;
        last = e;
    }
    EXPECT_NEAR(last, unaimed, 1e-3f);
}

TEST_F(AimRig, ABoneStopsAtItsLimitAndTheRestGoesToTheBonesAfterIt) {
    const int arm = skeleton->boneIndex(bones::UpperArmR);
    const int spine = skeleton->boneIndex(bones::Spine);
    frames(1);
    const Quat armAnimated = skeleton->bone(arm)->localRotation();
    const Quat spineAnimated = skeleton->bone(spine)->localRotation();
    // The w of the relative rotation is the cosine of half its angle: 25 degrees gives cos 12.5 =
    // 0.976, and doubling the acos gives 25 again. fabs is there because q and -q are the same
    // rotation, and min because rounding may exceed 1.
    const auto turnedBy = [](const Quat& now, const Quat& before) {
        return glm::degrees(2 * std::acos(std::min(1.0f, std::fabs((now * glm::inverse(before)).w))));
    };
    aim->targetPosition = inFigure({-6, 1.3f, 2}); // about 80 degrees to the left
    aim->setAiming(true);
    aim->snapBlend();

    // The arm alone, held to 25 degrees: it turns that far and no further.
    ASSERT_TRUE(aim->setChain({{bones::UpperArmR, 1, 25}}));
    frames(1);
    EXPECT_NEAR(turnedBy(skeleton->bone(arm)->localRotation(), armAnimated), 25, 0.1);
    // About 80 degrees are needed and 25 are allowed, which leaves some 55.
    EXPECT_GT(aimError(), 40);

    // A spine held to 10 degrees leaves the rest of the turn to the arm, which gets there.
    ASSERT_TRUE(aim->setChain({{bones::Spine, 1, 10}, {bones::UpperArmR, 1, 100}}));
    frames(1);
    // The spine comes first and stops at 10; the remaining 70 or so fit within the arm's 100.
    EXPECT_NEAR(turnedBy(skeleton->bone(spine)->localRotation(), spineAnimated), 10, 0.1);
    EXPECT_LE(aimError(), 2.0f);

    // An arm held to 15 degrees: the later passes give the spine what the arm could not take.
    ASSERT_TRUE(aim->setChain({{bones::Spine, 1, 90}, {bones::UpperArmR, 1, 15}}));
    frames(1);
    EXPECT_NEAR(turnedBy(skeleton->bone(arm)->localRotation(), armAnimated), 15, 0.1);
    EXPECT_LE(aimError(), 2.0f);
}

TEST_F(AimRig, ABrokenSetupLeavesThePoseAlone) {
    aim->targetPosition = inFigure({-5, 2, 3});
    frames(1);
    const std::vector<Quat> animated = localRotations();
    aim->setAiming(true);
    aim->snapBlend();

    struct Case {
        const char* name;
        std::vector<AimLink> chain;
    } broken[] = {
        {"no such bone", {{bones::Spine}, {"Tail"}}},
        {"not under the one before", {{bones::HandR}, {bones::Chest}}},
        {"a side branch", {{bones::UpperArmL}, {bones::HandR}}},
        {"no weight", {{bones::Chest, 0}, {bones::HandR, 0}}},
        {"empty", {}},
    };
    // SetUp left a working chain in place. The untouched pose after each rejected one shows that a
    // failed setChain also stops the old chain from acting.
    for (const Case& c : broken) {
        EXPECT_FALSE(aim->setChain(c.chain)) << c.name;
        frames(1);
        EXPECT_EQ(localRotations(), animated) << c.name;
    }

    // A valid chain comes first, so the target is the only thing left to stop the aim. NaN
    // compares unequal to itself, so one that reached a bone would fail the comparison.
    ASSERT_TRUE(aim->setChain({{bones::Chest}, {bones::HandR}}));
    aim->targetPosition = {NAN, 0, 0};
    frames(1);
    EXPECT_EQ(localRotations(), animated);
}

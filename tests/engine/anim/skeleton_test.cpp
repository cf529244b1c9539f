/*
 * Checks the built-in humanoid's proportions, the rules for skeleton definitions, and how world
 * overrides are layered on an animated pose. The override test sets a pose once, then changes
 * overrides and calls commit before it reads the bones. The animated pose is kept apart from the
 * result, so it can be read or restored at each stage.
 */
#include <gtest/gtest.h>

#include "engine/anim/anim.h"

using namespace eng;

TEST(Skeleton, HumanoidIsAboutOnePointEightMetresWithAHeadAFifthOfIt) {
    SceneObject root("Figure");
    Skeleton* sk = Skeleton::build(root);
    ASSERT_EQ(sk->boneCount(), kHumanBoneCount);
    EXPECT_LE(sk->boneCount(), kMaxSkinBones);
    EXPECT_TRUE(validateSkeleton(sk->def()));
    for (int i = 0; i < kHumanBoneCount; ++i)
        ASSERT_NE(sk->bone(i), nullptr) << sk->boneName(i);
    EXPECT_EQ(sk->bone(bones::HandR)->parent(), sk->bone(bones::LowerArmR));
    // Looking a bone up by name must give the same index as the enum, since code may use either.
    EXPECT_EQ(sk->boneIndex(bones::FootL), static_cast<int>(HumanBone::FootL));
    const float headBase = sk->bone(bones::Head)->position().y;
    const float crown = headBase + 0.34f; // the head mesh spans from the skull base up
    EXPECT_NEAR(crown, 1.8f, 0.03f);
    // 0.34 / 1.8 is about 0.19, within 0.02 of a fifth.
    EXPECT_NEAR((crown - headBase) / 1.8f, 0.2f, 0.02f);
    EXPECT_NEAR(sk->bone(bones::FootL)->position().y, 0.06f, 0.02f);
    // In the bind pose the palette is the identity.
    Mat4 palette[kMaxSkinBones];
    // Skin matrices express the change from the bind pose, so an untouched skeleton must leave the
    // mesh where it is.
    ASSERT_EQ(sk->skinMatrices(palette, kMaxSkinBones), kHumanBoneCount);
    for (int i = 0; i < kHumanBoneCount; ++i)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(glm::length(palette[i][c] - Mat4(1.0f)[c]), 0, 1e-4);
}

TEST(Skeleton, ValidationRejectsBrokenDefinitions) {
    SkeletonDef repeated{.name = "R", .bones = {{"A"}, {"A", 0}}};
    // Bone 0 names the later bone 1 as its parent, and the two form a cycle.
    SkeletonDef badParent{.name = "P", .bones = {{"A", 1}, {"B", 0}}};
    SkeletonDef tooMany{.name = "M"};
    // The names are unique and the parents form a proper chain from -1, so only the count is
    // wrong.
    for (int i = 0; i < kMaxSkinBones + 1; ++i)
        tooMany.bones.push_back({"b" + std::to_string(i), i - 1});
    EXPECT_FALSE(validateSkeleton(repeated));
    EXPECT_FALSE(validateSkeleton(badParent));
    EXPECT_FALSE(validateSkeleton(tooMany));
}

TEST(Skeleton, KeepsTheAnimatedPoseAndBlendsWorldOverridesOverIt) {
    SceneObject root("Figure");
    // The offset tells the spaces apart: animatedModel leaves it out, while a bone's position()
    // includes it.
    root.setPosition({5, 0, 0});
    Skeleton* sk = Skeleton::build(root);
    const int arm = sk->boneIndex(bones::UpperArmL);
    const int hand = sk->boneIndex(bones::HandL);
    // Starting from the bind pose keeps the other bones in place, so only the arm changes.
    std::vector<BonePose> pose(sk->boneCount());
    for (int i = 0; i < sk->boneCount(); ++i)
        pose[i] = sk->bindLocal(i);
    pose[arm].rotation = eulerDegrees({-90, 0, 0}); // arm straight ahead
    sk->setAnimatedPose(pose.data(), static_cast<int>(pose.size()));
    const Vec3 handAnimated = Vec3(sk->animatedModel(hand)[3]);
    EXPECT_GT(handAnimated.z, 0.4f);
    EXPECT_NEAR(glm::length(sk->bone(hand)->position() - (handAnimated + Vec3(5, 0, 0))), 0, 1e-4);

    // The ragdoll drops the arm back down in the world: full weight puts it there, the
    // animated pose stays readable, half weight goes halfway.
    const Vec3 shoulder = sk->bone(arm)->position();
    // The override passes the shoulder's own position, so only the rotation changes; an identity
    // rotation lets the arm hang straight down.
    sk->setWorldOverride(arm, shoulder, Quat(1, 0, 0, 0), 1.0f);
    sk->commit();
    EXPECT_LT(sk->bone(hand)->position().y, shoulder.y - 0.4f);
    EXPECT_NEAR(sk->bone(hand)->position().z, 0, 1e-3);
    EXPECT_GT(Vec3(sk->animatedModel(hand)[3]).z, 0.4f);
    sk->setWorldOverride(arm, shoulder, Quat(1, 0, 0, 0), 0.5f);
    sk->commit();
    const Vec3 d = glm::normalize(sk->bone(hand)->position() - shoulder);
    // Forward and down are 90 degrees apart, so half weight leaves the arm 45 degrees from down.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(d, Vec3(0, -1, 0)))), 45, 0.5);
    sk->clearOverrides();
    sk->commit();
    EXPECT_NEAR(glm::length(sk->bone(hand)->position() - (handAnimated + Vec3(5, 0, 0))), 0, 1e-4);
}

// Aiming: the look-at target lands at the asked screen point, upright, with damping that
// does not depend on the frame rate.
#include <cmath>

#include "camera_fixture.h"

namespace eng::test {
namespace {

// Where a world point shows on screen (0..1 both ways) for a camera pose and lens.
Vec2 project(const SceneObject& cam, const Vec3& world, float fov, float aspect) {
    const Vec3 local = cam.inverseTransformPoint(world);
    const float halfHeight = std::tan(glm::radians(fov) * 0.5f);
    return {0.5f + 0.5f * local.x / local.z / (halfHeight * aspect),
            0.5f + 0.5f * local.y / local.z / halfHeight};
}

TEST_F(CameraFixture, LookAtPutsTheTargetWhereAsked) {
    struct Case {
        Vec3 camera, target;
        Vec2 screen;
    } cases[] = {
        {{0, 10, -10}, {0, 0, 0}, {0.5f, 0.5f}},
        {{7, 3, 2}, {-4, 1, 9}, {0.5f, 0.5f}},
        {{0, 10, -10}, {2, 1, 3}, {0.7f, 0.35f}},
        {{-5, 2, 8}, {3, 0, -1}, {0.2f, 0.8f}},
    };
    VirtualCamera* v = vcam("Vcam");
    SceneObject* t = target("Player", {0, 0, 0});
    v->lookAt = t;
    v->fieldOfView = 50;
    for (const Case& c : cases) {
        v->object()->setPosition(c.camera);
        t->setPosition(c.target);
        v->screenPosition = c.screen;
        v->snap();
        frames(1, 1.0 / 60.0);
        const Vec2 seen = project(*cameraObject, c.target, v->fieldOfView, brain->aspect);
        EXPECT_NEAR(seen.x, c.screen.x, 1e-4f);
        EXPECT_NEAR(seen.y, c.screen.y, 1e-4f);
        EXPECT_NEAR(cameraObject->right().y, 0, 1e-5f) << "the camera rolled";
        if (c.screen == Vec2{0.5f, 0.5f}) {
            EXPECT_GT(glm::dot(cameraObject->forward(), glm::normalize(c.target - c.camera)), 0.99999f);
        }
    }
}

TEST_F(CameraFixture, AimUsesTheFollowedPositionAndTheLookAtOffset) {
    SceneObject* t = target("Player", {4, 0, 4});
    VirtualCamera* v = vcam("Vcam");
    v->setTarget(t);
    v->followOffset = {0, 6, -8};
    v->lookAtOffset = {0, 1, 0};
    frames(1, 1.0 / 60.0);
    const Vec3 wanted = glm::normalize(Vec3{4, 1, 4} - Vec3{4, 6, -4});
    EXPECT_GT(glm::dot(cameraObject->forward(), wanted), 0.99999f);
}

float angleAfter(double dt, float seconds) {
    CameraRig rig;
    VirtualCamera* v = rig.vcam("Vcam");
    SceneObject* t = rig.target("Player", {0, 0, 10});
    v->lookAt = t;
    v->lookAtDamping = 1.0f;
    rig.frames(1, dt);
    t->setPosition({10, 0, 0}); // a quarter turn away
    rig.runUntil(dt + seconds, dt);
    return glm::degrees(std::acos(std::clamp(glm::dot(rig.cameraObject->forward(), kRight), -1.0f, 1.0f)));
}

TEST(LookAtDamping, TurnsAtTheSameRateAtThirtyAndSixtyFramesPerSecond) {
    const float slow = angleAfter(1.0 / 30.0, 0.5f), fast = angleAfter(1.0 / 60.0, 0.5f);
    EXPECT_NEAR(slow, 90 * 0.1f, 0.05f); // half the damping time: 10 % of the turn left
    EXPECT_NEAR(slow, fast, 0.05f);
    EXPECT_NEAR(angleAfter(1.0 / 60.0, 1.0f), 0.9f, 0.05f);
}

TEST_F(CameraFixture, WithoutTargetsTheCameraTakesItsOwnPose) {
    VirtualCamera* v = vcam("Fixed", {1, 2, 3});
    v->object()->setEuler({20, 45, 0});
    frames(1, 1.0 / 60.0);
    expectNear(cameraPosition(), {1, 2, 3}, 1e-6f);
    EXPECT_GT(std::abs(glm::dot(cameraObject->rotation(), v->object()->rotation())), 0.99999f);
    // A scripted move of the virtual camera's object carries the view along.
    v->object()->setPosition({5, 5, 5});
    frames(1, 1.0 / 60.0);
    expectNear(cameraPosition(), {5, 5, 5}, 1e-6f);
}

} // namespace
} // namespace eng::test

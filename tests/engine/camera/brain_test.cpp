// The brain: which virtual camera is live, blends between them, time options, and what
// happens when cameras or targets go away.
#include "camera_fixture.h"

namespace eng::test {
namespace {

// Frames of exactly 1/8 s, so blend times add up without rounding.
constexpr double kStep = 0.125;

// A outranks B, and their positions and lenses make a blend easy to read: a weight w gives x = 8w
// and a field of view of 40 + 40w. SetUp runs one frame, so tests start with A already live and no
// blend running. At 1 s, a blend takes eight frames of kStep after the frame that switches.
struct TwoCameras : CameraFixture {
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;
    const Vec3 posA{0, 0, 0}, posB{8, 0, 0};
    void SetUp() override {
        brain->blendTime = 1.0f;
        a = vcam("A", posA, 10);
        a->fieldOfView = 40;
        b = vcam("B", posB, 5);
        b->fieldOfView = 80;
        frames(1, kStep);
    }
};

TEST_F(TwoCameras, HighestPriorityIsLive) {
    EXPECT_EQ(brain->liveCamera(), a);
    EXPECT_EQ(cameraPosition(), posA);
    EXPECT_FLOAT_EQ(brain->fieldOfView(), 40);
    EXPECT_FALSE(brain->isBlending());
}

TEST_F(TwoCameras, APriorityChangeBlendsOverTheBlendTime) {
    b->priority = 20;
    frames(1, kStep);
    EXPECT_EQ(brain->liveCamera(), b);
    EXPECT_TRUE(brain->isBlending());
    expectNear(cameraPosition(), posA, 1e-6f); // the switch frame still shows A
    // Four frames of 1/8 s after the switch frame make half the blend time, so x is 4 and the
    // field of view is midway between 40 and 80.
    frames(4, kStep);
    expectNear(cameraPosition(), {4, 0, 0}, 1e-5f); // in-out ease is half way at half time
    EXPECT_NEAR(brain->fieldOfView(), 60, 1e-4f);
    frames(1, kStep);
    EXPECT_GT(cameraPosition().x, 4);
    EXPECT_LT(cameraPosition().x, 8);
    // This makes nine frames in all: the switch frame at weight 0, then eight that add up to
    // exactly 1 s.
    frames(3, kStep);
    expectNear(cameraPosition(), posB, 1e-6f);
    EXPECT_FLOAT_EQ(brain->fieldOfView(), 80);
    EXPECT_FALSE(brain->isBlending());
}

TEST_F(TwoCameras, EaseStartsAndEndsGently) {
    b->priority = 20;
    std::vector<float> xs;
    for (int i = 0; i < 9; ++i) {
        frames(1, kStep);
        xs.push_back(cameraPosition().x);
    }
    // xs[0] is the switch frame and xs[8] the end of the blend, so these are its first step, the
    // step just past half way and its last step.
    const float first = xs[1] - xs[0], middle = xs[5] - xs[4], last = xs[8] - xs[7];
    EXPECT_LT(first, middle);
    EXPECT_LT(last, middle);
}

TEST_F(TwoCameras, ZeroBlendTimeCuts) {
    brain->blendTime = 0;
    b->priority = 20;
    frames(1, kStep);
    EXPECT_EQ(cameraPosition(), posB);
    EXPECT_FALSE(brain->isBlending());
}

TEST_F(TwoCameras, DisablingTheLiveCameraBlendsToTheNext) {
    a->setEnabled(false);
    // One switch frame and four blend frames: the disabled camera still supplies the view that the
    // blend starts from.
    frames(5, kStep);
    EXPECT_EQ(brain->liveCamera(), b);
    expectNear(cameraPosition(), {4, 0, 0}, 1e-5f);
}

TEST_F(TwoCameras, OnEqualPriorityTheLastEnabledWins) {
    b->priority = 10;
    frames(1, kStep);
    EXPECT_EQ(brain->liveCamera(), b); // enabled after A
    // Switching A off and on makes it the most recently enabled, which breaks the tie in its
    // favour. The live camera changes at once, even though the view is still blending.
    a->setEnabled(false);
    a->setEnabled(true);
    frames(1, kStep);
    EXPECT_EQ(brain->liveCamera(), a);
}

TEST_F(TwoCameras, AnInterruptedBlendStartsFromTheViewOnScreen) {
    b->priority = 20;
    frames(5, kStep); // half way: x = 4
    const Vec3 onScreen = cameraPosition();
    b->priority = 0; // back to A
    frames(1, kStep);
    expectNear(cameraPosition(), onScreen, 1e-6f); // no jump
    // The return takes the full blend time again, eight frames, although the first blend had only
    // got half way.
    frames(8, kStep);
    expectNear(cameraPosition(), posA, 1e-6f);
}

TEST_F(TwoCameras, ScaledBlendsFreezeAtTimeScaleZeroUnscaledOnesGoOn) {
    engine.time().timeScale = 0;
    b->priority = 20;
    // The first of these frames switches to B. With no game time passing, the blend then stays at
    // weight 0.
    frames(8, kStep);
    expectNear(cameraPosition(), posA, 1e-6f);
    brain->useUnscaledTime = true;
    // The same blend goes on from where it stood. Its switch frame is already spent, so eight
    // frames complete it.
    frames(8, kStep);
    expectNear(cameraPosition(), posB, 1e-6f);
}

TEST_F(TwoCameras, DestroyingACameraMidBlendHoldsItsLastView) {
    SceneObject* t = target("Mover", {0, 0, 0});
    // A climbs with game time while B stays at y = 0, so any height seen after the destruction
    // must come from A's held view. Zero damping keeps A exactly on the mover.
    t->add<PathMover>()->path = [](double time) { return Vec3{0, float(time), 0}; };
    a->follow = t;
    a->followOffset = {0, 0, 0};
    a->positionDamping = {0, 0, 0};
    frames(1, kStep);
    b->priority = 20;
    frames(2, kStep);
    destroy(a->object());
    frames(1, kStep); // destroyed at the end of the last frame
    const float heldY = cameraPosition().y;
    // With the three frames before, this makes nine since the priority change: losing the source
    // neither restarts nor shortens the blend.
    frames(6, kStep);
    expectNear(cameraPosition(), posB, 1e-6f);
    EXPECT_GT(heldY, 0);
    EXPECT_FALSE(brain->isBlending());
}

TEST_F(TwoCameras, WithNoCameraEnabledTheBrainLetsGo) {
    a->setEnabled(false);
    b->setEnabled(false);
    frames(1, kStep);
    EXPECT_EQ(brain->liveCamera(), nullptr);
    // With no live camera the brain stops writing the pose, so one set from outside stays exactly
    // as it was.
    cameraObject->setPosition({-3, 9, 1}); // a cut-scene takes the camera over
    frames(3, kStep);
    EXPECT_EQ(cameraPosition(), Vec3(-3, 9, 1));
    // The first camera back cuts in rather than blending from the cut-scene.
    b->setEnabled(true);
    // The blend time is still 1 s, but with no live camera before it there is no view to blend
    // from, so B shows in a single frame.
    frames(1, kStep);
    EXPECT_EQ(cameraPosition(), posB);
}

TEST_F(TwoCameras, FieldOfViewReachesTheRenderersCamera) {
    float seen = 0;
    brain->onFieldOfView = [&](float fov) { seen = fov; };
    // The field of view was already 40 after SetUp, so the callback also has to run in a frame
    // where the value does not change.
    frames(1, kStep);
    EXPECT_FLOAT_EQ(seen, 40);
    b->priority = 20;
    frames(5, kStep);
    EXPECT_NEAR(seen, 60, 1e-4f);
}

TEST_F(CameraFixture, ADestroyedTargetLeavesTheCameraWhereItWas) {
    SceneObject* t = target("Player", {0, 0, 0});
    t->add<PathMover>()->path = [](double time) { return Vec3{float(time) * 3, 0, float(time)}; };
    VirtualCamera* v = vcam("Vcam");
    v->setTarget(t);
    v->positionDamping = {0.5f, 0.5f, 0.5f};
    // A third of a second is less than the damping time and the target is still moving, so the
    // camera is lagging when the target goes. It must stop there rather than finish the chase.
    frames(20, 1.0 / 60.0);
    destroy(t);
    // Destruction takes effect at the end of a frame, so the pose to hold is read only after this
    // one.
    frames(1, 1.0 / 60.0);
    const Vec3 pos = cameraPosition();
    const Quat rot = cameraObject->rotation();
    frames(30, 1.0 / 60.0);
    EXPECT_EQ(v->follow.get(), nullptr);
    expectNear(cameraPosition(), pos, 1e-6f);
    // A quaternion and its negation are the same rotation, hence the absolute value.
    EXPECT_GT(std::abs(glm::dot(cameraObject->rotation(), rot)), 0.999999f);
    // The virtual camera's own object now holds that pose.
    expectNear(v->object()->position(), pos, 1e-6f);
    // A new target is picked up from there.
    SceneObject* next = target("Next", pos + Vec3{0, -5, 10});
    v->setTarget(next);
    frames(1, 1.0 / 60.0);
    EXPECT_GT(glm::dot(cameraObject->forward(), glm::normalize(next->position() - cameraPosition())),
              0.9999f);
}

TEST_F(CameraFixture, ManualUpdateWaitsForStep) {
    VirtualCamera* v = vcam("Vcam", {2, 0, 0});
    (void)v;
    brain->manualUpdate = true;
    frames(2, 1.0 / 60.0);
    EXPECT_EQ(cameraPosition(), Vec3(0, 0, 0));
    brain->step(1.0f / 60.0f);
    // The ticks above left the camera at the origin; one step applies the virtual camera's pose in
    // full.
    EXPECT_EQ(cameraPosition(), Vec3(2, 0, 0));
}

} // namespace
} // namespace eng::test

namespace eng::test {
namespace {

TEST_F(CameraFixture, ATemplatedRigFollowsItsOwnCopyOfTheTarget) {
    // The template stands outside the scene, so its own virtual camera must not become live.
    SceneObject rig("Rig");
    SceneObject* body = rig.createChild("Body");
    body->setLocalPosition({0, 0, 5});
    SceneObject* camObj = rig.createChild("Vcam");
    auto* v = camObj->add<VirtualCamera>();
    v->setTarget(body);
    v->followOffset = {0, 2, -4};
    SceneObject* copy = scene->instantiate(rig, Vec3{10, 0, 0}, Quat(1, 0, 0, 0));
    frames(1, 1.0 / 60.0);
    auto* cv = copy->findChild("Vcam")->get<VirtualCamera>();
    // Both references lie inside the copied tree, so the copy's camera must point at the copied
    // Body. Following the template's Body would leave x at 0 instead of 10.
    EXPECT_EQ(cv->follow.get(), copy->findChild("Body"));
    EXPECT_EQ(brain->liveCamera(), cv);
    // The root at x = 10, Body at z = 5 and the offset {0, 2, -4} add up to {10, 2, 1}.
    expectNear(cameraPosition(), {10, 2, 1}, 1e-5f);
}

} // namespace
} // namespace eng::test

// Camera projection, rays and frustum visibility: CPU only, as in headless runs.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/render.h"

using namespace eng;

namespace {

struct CameraTest : ::testing::Test {
    Engine engine;
    RenderWorld world{engine};
    Scene* scene = nullptr;
    Camera* cam = nullptr;

    void SetUp() override {
        engine.input().setScreenSize(720, 1280);
        SceneRegistry::global().add("CameraTest", 0, [](Scene&) {});
        scene = engine.scenes().loadImmediate("CameraTest");
        SceneObject* o = scene->create("Camera");
        o->setPosition({1, 4, -6});
        o->lookAt({0, 0, 4});
        cam = o->add<Camera>();
    }
    MeshRenderer* boxAt(const Vec3& p) {
        SceneObject* o = scene->create("Box");
        o->setPosition(p);
        return o->add<MeshRenderer>(meshes::box(), makeMaterial(Color{1, 0, 0, 1}));
    }
    void frame() { engine.tick(1.0f / 60.0f); }
};

} // namespace

TEST_F(CameraTest, ScreenPointRayAndWorldToScreenRoundTrip) {
    const Vec2 points[] = {{360, 640}, {0, 0}, {719, 1279}, {100, 1000}, {650, 30}};
    for (const Vec2& px : points)
        for (float dist : {0.5f, 5.0f, 60.0f}) {
            const Ray r = cam->screenPointToRay(px);
            EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-4f);
            const Vec3 back = cam->worldToScreenPoint(r.at(dist));
            EXPECT_NEAR(back.x, px.x, 0.05f) << px.x << "," << px.y << " at " << dist;
            EXPECT_NEAR(back.y, px.y, 0.05f) << px.x << "," << px.y << " at " << dist;
            EXPECT_GT(back.z, 0);
        }
    // World -> screen -> world at the same depth.
    for (const Vec3& w : {Vec3(0, 0, 4), Vec3(-2, 1, 8), Vec3(3, 0.5f, 1)}) {
        const Vec3 s = cam->worldToScreenPoint(w);
        const Vec3 again = cam->screenToWorldPoint(s);
        EXPECT_NEAR(glm::distance(again, w), 0.0f, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenAxesFollowTheWorldConventions) {
    // +x is right and +y up in the world; screen y runs down from the top.
    const Vec3 c = cam->worldToScreenPoint({0, 0, 4});
    EXPECT_NEAR(c.x, 360, 0.5f);
    EXPECT_NEAR(c.y, 640, 0.5f);
    EXPECT_GT(cam->worldToScreenPoint({1, 0, 4}).x, c.x);
    EXPECT_LT(cam->worldToScreenPoint({0, 1, 4}).y, c.y);
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -20}).z, 0) << "behind the camera";
    // A ray through the centre pixel hits the ground at the look target.
    const Ray r = cam->screenPointToRay({360, 640});
    const float t = r.hitHeight(0);
    ASSERT_GT(t, 0);
    EXPECT_NEAR(glm::distance(r.at(t), Vec3(0, 0, 4)), 0, 1e-3f);
}

TEST_F(CameraTest, VisibilityFollowsTheFrustumHeadless) {
    MeshRenderer* front = boxAt({0, 0, 4});
    MeshRenderer* behind = boxAt({0, 0, -15});
    MeshRenderer* farSide = boxAt({200, 0, 4});
    MeshRenderer* edge = boxAt({0, 0, 4});
    EXPECT_FALSE(front->isVisible()) << "nothing is known before the first frame";
    frame();
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_TRUE(front->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(farSide->isVisible());
    // A box straddling the left edge of the view still counts.
    const Ray leftEdge = cam->screenPointToRay({0, 640});
    edge->object()->setPosition(leftEdge.at(8) - cam->object()->right() * 0.3f);
    frame();
    EXPECT_TRUE(edge->isVisible());
    // Moving behind the camera turns it off the next frame.
    front->object()->setPosition({0, 0, -15});
    frame();
    EXPECT_FALSE(front->isVisible());
    // No camera: nothing is on screen.
    cam->setEnabled(false);
    edge->object()->setPosition({0, 0, 4});
    frame();
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_FALSE(edge->isVisible());
}

TEST_F(CameraTest, ComponentsRegisterWhileEnabledAndWorldAdoptsEarlierOnes) {
    MeshRenderer* r = boxAt({0, 0, 4});
    EXPECT_EQ(world.meshRenderers().size(), 1u);
    r->object()->setActive(false);
    EXPECT_TRUE(world.meshRenderers().empty());
    r->object()->setActive(true);
    EXPECT_EQ(world.meshRenderers().size(), 1u);
    destroy(r->object());
    frame();
    EXPECT_TRUE(world.meshRenderers().empty());

    // A second engine whose scene existed before its world.
    Engine other;
    other.input().setScreenSize(720, 1280);
    SceneRegistry::global().add("CameraTestEarly", 0, [](Scene& s) {
        SceneObject* c = s.create("Cam");
        c->setPosition({0, 1, -5});
        c->add<Camera>();
        s.create("Box")->add<MeshRenderer>(meshes::box(), makeMaterial(Color{}));
    });
    other.scenes().loadImmediate("CameraTestEarly");
    RenderWorld late(other);
    EXPECT_EQ(late.meshRenderers().size(), 1u);
    ASSERT_NE(late.mainCamera(), nullptr);
    other.tick(1.0f / 60.0f);
    EXPECT_TRUE(late.meshRenderers()[0]->isVisible());
}

TEST_F(CameraTest, TemplateClonesStartUnseenWithSharedMeshes) {
    MeshRenderer* r = boxAt({0, 0, 4});
    frame();
    ASSERT_TRUE(r->isVisible());
    SceneObject* copy = scene->instantiate(*r->object());
    auto* cr = copy->get<MeshRenderer>();
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cr->mesh, r->mesh);
    EXPECT_EQ(cr->material, r->material);
    EXPECT_FALSE(cr->isVisible());
    EXPECT_EQ(world.meshRenderers().size(), 2u);
}

TEST_F(CameraTest, SkinnedBoundsCoverTheBonesPoses) {
    MeshRenderer* r = boxAt({0, 0, 4});
    r->bones = {Mat4(1.0f), glm::translate(Mat4(1.0f), Vec3(0, 3, 0))};
    const Aabb b = r->worldBounds();
    EXPECT_NEAR(b.min.y, -0.5f, 1e-4f);
    EXPECT_NEAR(b.max.y, 3.5f, 1e-4f);
}

// The lights a frame shades with: only lights whose reach is in view and that give light,
// nearest to the eye first, at most four; and which boxes their reach touches.
TEST_F(CameraTest, PointLightsInViewAreTakenNearestFirstUpToFour) {
    auto lamp = [&](const Vec3& at, float range = 2, float intensity = 1) {
        SceneObject* o = scene->create("Lamp");
        o->setPosition(at);
        auto* l = o->add<PointLight>();
        l->range = range;
        l->intensity = intensity;
        return l;
    };
    lamp({0, 1, 30});      // far: the fifth in view, one too many
    lamp({0, 1, 2});       // near
    lamp({0, 1, -40});     // behind the camera: out of view
    lamp({0, 1, 4}, 2, 0); // dark
    lamp({0, 1, 4}, 0);    // no reach
    lamp({2, 1, 10});
    lamp({-2, 1, 14});
    lamp({0, 1, 20});
    const PointLightSet set = pickPointLights(world.pointLights(), cam->frustum(), cam->object()->position());
    ASSERT_EQ(set.count, kMaxPointLights);
    const float zs[] = {2, 10, 14, 20};
    for (int i = 0; i < set.count; ++i)
        EXPECT_FLOAT_EQ(set.centre[i].z, zs[i]) << "light " << i;
    EXPECT_FLOAT_EQ(set.position[0].w, 1.0f / 4);

    EXPECT_TRUE(set.touches({{0.5f, 0, 2}, {1, 1, 3}}));       // inside the nearest light's reach
    EXPECT_FALSE(set.touches({{5, 0, 2}, {6, 1, 3}}));         // 3 m beside it
    EXPECT_TRUE(set.touches({{-10, -1, -1}, {10, 0.1f, 25}})); // a floor under them all

    world.pointLights().front()->setEnabled(false); // lights leave the world when disabled
    EXPECT_EQ(world.pointLights().size(), 7u);
}

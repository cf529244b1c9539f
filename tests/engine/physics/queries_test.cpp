/*
 * Places colliders at known distances and checks what rays, sphere casts and overlap queries
 * report about them. The queries run straight after the objects are created, with no step in
 * between, except in the mesh test, which also drops a ball. Expected values follow from the box
 * faces, not the centres: a wall 0.2 m thick at z = 4 is met at 3.9.
 */
#include "physics_fixture.h"

using namespace physics_test;

struct RayCase {
    const char* name;
    LayerMask mask;
    float maxDistance;
    bool triggers;
    const char* expect; // nearest object hit, or "" for none
};

class RayTest : public PhysicsFixture, public ::testing::WithParamInterface<RayCase> {
  protected:
    void SetUp() override {
        // The base must run first, since staticBox needs the loaded scene.
        PhysicsFixture::SetUp();
        // Along +z from the origin: a trigger at 2, a wall on layer 5 at 4, a wall on layer 6 at 8.
        staticBox("Trigger", {0, 0, 2}, {2, 2, 0.2f}, 5)->get<BoxCollider>()->setTrigger(true);
        // Its front face at 3.9 lies between the two distance cases: 3.8 falls short and 3.95
        // reaches it.
        staticBox("Near", {0, 0, 4}, {2, 2, 0.2f}, 5);
        staticBox("Far", {0, 0, 8}, {2, 2, 0.2f}, 6);
    }
};

TEST_P(RayTest, HonoursMaskDistanceAndTriggers) {
    const RayCase& c = GetParam();
    // The direction has length 3 on purpose. Distances must still come out in metres: the near
    // wall is 3.9 away, not 1.3, and the check of point.z against distance below would show the
    // difference.
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 3}, c.maxDistance, c.mask, c.triggers);
    if (std::string(c.expect).empty()) {
        EXPECT_FALSE(hit);
        // There is no hit to look into, so the checks below must not run.
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object()->name(), c.expect);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_NEAR(hit->point.z, hit->distance, 1e-4f);
    EXPECT_LE(hit->distance, c.maxDistance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RayTest,
    ::testing::Values(RayCase{"All", kAllLayers, kInfiniteDistance, false, "Near"},
                      RayCase{"WithTriggers", kAllLayers, kInfiniteDistance, true, "Trigger"},
                      RayCase{"MaskSkipsNear", layerBit(6), kInfiniteDistance, false, "Far"},
                      RayCase{"MaskMatchesNothing", layerBit(7), kInfiniteDistance, true, ""},
                      RayCase{"ShortOfNear", kAllLayers, 3.8f, false, ""},
                      RayCase{"JustReachesNear", kAllLayers, 3.95f, false, "Near"},
                      RayCase{"FarOnlyTooShort", layerBit(6), 7.0f, false, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsFixture, RaycastAllIsOrderedByDistance) {
    // Created out of order, so that results in creation order would fail.
    staticBox("C", {0, 0, 9}, {1, 1, 1});
    staticBox("A", {0, 0, 3}, {1, 1, 1});
    staticBox("B", {0, 0, 6}, {1, 1, 1});
    const auto hits = physics.raycastAll({0, 0, 0}, kForward, 20);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->object()->name(), "A");
    EXPECT_EQ(hits[1].collider->object()->name(), "B");
    EXPECT_EQ(hits[2].collider->object()->name(), "C");
    // The nearest face is at 2.5, beyond this reach of 2.
    EXPECT_TRUE(physics.raycastAll({0, 0, 0}, kForward, 2).empty());
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0})); // no direction: no hit, no crash
}

TEST_F(PhysicsFixture, OverlapSphereFindsCollidersInCreationOrder) {
    staticBox("B1", {1, 0, 0}, {1, 1, 1}, 2);
    staticBox("B2", {-1, 0, 0}, {1, 1, 1}, 3);
    staticBox("Away", {10, 0, 0}, {1, 1, 1}, 2);
    Rigidbody* body = dynamicSphere("Ball", {0, 1, 0}, 0.5f);
    // B1, B2 and the ball each come within 0.5 m of the centre, while Away is 9.5 m off.
    auto found = physics.overlapSphere({0, 0, 0}, 1.2f);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->object()->name(), "B1");
    EXPECT_EQ(found[1]->object()->name(), "B2");
    EXPECT_EQ(found[2]->attachedRigidbody(), body);
    found = physics.overlapSphere({0, 0, 0}, 1.2f, layerBit(3));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->object()->name(), "B2");
}

TEST_F(PhysicsFixture, SphereCastHitsWhatARayWouldMiss) {
    // The post spans x from 0.3 to 0.5, so a ray along x = 0 misses it by 0.3 m and a sphere of
    // radius 0.5 does not.
    staticBox("Post", {0.4f, 0, 5}, {0.2f, 2, 0.2f});
    EXPECT_FALSE(physics.raycast({0, 0, 0}, kForward));
    auto hit = physics.sphereCast({0, 0, 0}, 0.5f, kForward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object()->name(), "Post");
    // The distance is how far the sphere's centre travels. It touches the post's edge at x = 0.3,
    // z = 4.9, when the centre is at 4.9 - sqrt(0.25 - 0.09) = 4.5.
    EXPECT_GT(hit->distance, 4.0f);
    EXPECT_LT(hit->distance, 5.0f);
}

TEST_F(PhysicsFixture, StaticTriangleMeshStopsARay) {
    auto mesh = std::make_shared<PhysicsMesh>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Indices 7, 8 and 9 point past the four vertices. The two good triangles share the diagonal x
    // = z.
    mesh->indices = {0, 2, 1, 0, 3, 2, 7, 8, 9}; // the last triangle is broken and skipped
    SceneObject* ground = scene->create("Ground");
    ground->setPosition({0, -1, 0});
    ground->add<MeshCollider>(mesh);
    // The ray comes down exactly on that shared diagonal, so a gap between the triangles would let
    // it through.
    auto hit = physics.raycast({1, 5, 1}, -kUp);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 6.0f, 1e-4f);
    Rigidbody* ball = dynamicSphere("Ball", {0, 1, 0}, 0.5f);
    step(100);
    // The ground is at -1 and the radius is 0.5, so the ball rests at -0.5.
    EXPECT_NEAR(ball->object()->position().y, -0.5f, 0.02f);
}

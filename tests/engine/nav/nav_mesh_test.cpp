/*
 * Builds nav meshes from small geometries and from the shared arena, then checks the answers they
 * give. The first tests cover triangle winding, refused input and a failed rebuild. The ArenaMesh
 * tests check nearest points, random points and paths against the wall and platform sizes of the
 * arena fixture, with slack because the mesh is made of voxels and kept an agent's radius away
 * from obstacles.
 */
#include "engine/nav/nav_mesh.h"

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "engine/nav/arena_fixture.h"

namespace {

using eng::NavBuildSettings;
using eng::NavBuildStatus;
using eng::NavGeometry;
using eng::NavMesh;
using eng::NavPathStatus;
using eng::Quat;
using eng::Vec3;

const Quat kNone{1, 0, 0, 0};

// margin widens the wall on all sides: with 0.25 a point counts as inside when |x| < 0.5 and |z| <
// 6.25.
bool insideWall(const Vec3& p, float margin) {
    return std::abs(p.x) < navtest::kWallHalfThickness + margin &&
           std::abs(p.z) < navtest::kWallHalfLength + margin;
}

TEST(NavGeometry, HelpersWindFacesOutward) {
    NavGeometry g;
    g.addBox({1, 2, 3}, eng::angleAxisDegrees(40, {0, 1, 0}), {1, 0.5f, 2});
    g.addPlane({0, 0, 0}, eng::angleAxisDegrees(90, {1, 0, 0}), {1, 1});
    // Twelve triangles for the box and two for the plane. The box was added first, so the plane's
    // indices start at 12 * 3 = 36.
    ASSERT_EQ(g.triangleCount(), 14u);
    const Vec3 centre{1, 2, 3};
    for (size_t t = 0; t < 12; ++t) {
        const Vec3 a = g.vertices[g.indices[t * 3]], b = g.vertices[g.indices[t * 3 + 1]],
                   c = g.vertices[g.indices[t * 3 + 2]];
        const Vec3 n = glm::cross(b - a, c - a);
        // The cross product points to the side from which the corners run counter-clockwise. Its
        // dot product with the line from the box's centre to the triangle's is positive when that
        // side is outward.
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0) << "box triangle " << t;
    }
    // A turned plane faces where its local +y went.
    const Vec3 a = g.vertices[g.indices[36]], b = g.vertices[g.indices[37]], c = g.vertices[g.indices[38]];
    // Works out to +z, as a quarter turn about x takes +y there.
    const Vec3 expected = eng::angleAxisDegrees(90, {1, 0, 0}) * Vec3(0, 1, 0);
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), expected), 0);
}

struct BadBuild {
    const char* name;
    NavGeometry geometry;
    NavBuildSettings settings;
    NavBuildStatus expected;
};

NavGeometry floorOnly() {
    NavGeometry g;
    g.addPlane({0, 0, 0}, kNone, {5, 5});
    return g;
}

TEST(NavMesh, BadInputFailsWithAClearStatus) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    NavGeometry badIndex = floorOnly();
    // Far past the few vertices a single plane has.
    badIndex.indices.back() = 99;
    NavGeometry ragged = floorOnly();
    // Leaves five indices, one short of two whole triangles.
    ragged.indices.pop_back();
    NavGeometry notFinite = floorOnly();
    notFinite.vertices[1].y = nan;
    NavGeometry wallOnly; // vertical faces only: nothing to stand on
    wallOnly.addPlane({0, 1, 0}, eng::angleAxisDegrees(90, {1, 0, 0}), {5, 1});
    NavGeometry downward; // a floor facing down is a ceiling
    downward.addPlane({0, 0, 0}, eng::angleAxisDegrees(180, {1, 0, 0}), {5, 5});
    NavGeometry tiny; // smaller than an agent once eroded by its radius
    tiny.addPlane({0, 0, 0}, kNone, {0.3f, 0.3f});
    NavGeometry huge;
    // A floor 1000 m on a side, which at the default cell size exceeds the budget.
    huge.addPlane({0, 0, 0}, kNone, {500, 500});
    NavBuildSettings zeroCell;
    zeroCell.cellSize = 0;
    NavBuildSettings steep;
    steep.agentMaxSlope = 90;

    const BadBuild cases[] = {
        {"empty", {}, {}, NavBuildStatus::EmptyGeometry},
        {"index out of range", badIndex, {}, NavBuildStatus::BadGeometry},
        {"partial triangle", ragged, {}, NavBuildStatus::BadGeometry},
        {"nan vertex", notFinite, {}, NavBuildStatus::BadGeometry},
        {"wall only", wallOnly, {}, NavBuildStatus::NoWalkableArea},
        {"facing down", downward, {}, NavBuildStatus::NoWalkableArea},
        {"smaller than an agent", tiny, {}, NavBuildStatus::NoWalkableArea},
        {"over the cell budget", huge, {}, NavBuildStatus::TooLarge},
        {"zero cell size", floorOnly(), zeroCell, NavBuildStatus::BadSettings},
        {"vertical slope limit", floorOnly(), steep, NavBuildStatus::BadSettings},
    };
    for (const BadBuild& c : cases) {
        // A new mesh for each case. After a failed build the queries must all come back empty or
        // Failed, so each kind is tried.
        NavMesh mesh;
        EXPECT_EQ(mesh.build(c.geometry, c.settings), c.expected) << c.name;
        EXPECT_FALSE(mesh.valid()) << c.name;
        EXPECT_FALSE(mesh.nearestPoint({0, 0, 0})) << c.name;
        EXPECT_FALSE(mesh.randomPoint([] { return 0.5f; })) << c.name;
        EXPECT_EQ(mesh.findPath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Failed) << c.name;
    }
}

TEST(NavMesh, FailedRebuildLeavesNoStaleMesh) {
    NavMesh mesh;
    ASSERT_EQ(mesh.build(floorOnly()), NavBuildStatus::Ok);
    const uint32_t v = mesh.version();
    EXPECT_EQ(mesh.build(NavGeometry{}), NavBuildStatus::EmptyGeometry);
    EXPECT_FALSE(mesh.valid());
    // The version has to change on failure too, so that code comparing versions can tell that the
    // earlier mesh is gone.
    EXPECT_NE(mesh.version(), v);
}

class ArenaMesh : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(mesh.build(navtest::arenaGeometry()), NavBuildStatus::Ok); }
    NavMesh mesh;
};

TEST_F(ArenaMesh, CoversTheFloorButNotTheObstacles) {
    EXPECT_GT(mesh.polygonCount(), 0);
    // Floor 1600 m^2, less obstacles and the radius margin along walls and edges.
    EXPECT_GT(mesh.area(), 1300.0f);
    EXPECT_LT(mesh.area(), 1600.0f);

    // Half a metre above open floor: x and z should come back as asked, and y should drop to the
    // surface.
    auto open = mesh.nearestPoint({-5, 0.5f, 3});
    ASSERT_TRUE(open);
    EXPECT_NEAR(open->x, -5, 0.05f);
    EXPECT_NEAR(open->y, 0, 0.15f);
    EXPECT_NEAR(open->z, 3, 0.05f);

    // Asked from inside the wall, the answer is beside it, at least most of a radius away.
    auto beside = mesh.nearestPoint({0, 0, 2});
    ASSERT_TRUE(beside);
    // With z near 2 the point is well within the wall's length, so this holds only if |x| is at
    // least 0.5.
    EXPECT_FALSE(insideWall(*beside, 0.25f));
    EXPECT_NEAR(beside->z, 2, 0.3f);

    EXPECT_FALSE(mesh.nearestPoint({60, 0, 0})) << "outside the search box";
}

TEST_F(ArenaMesh, RandomPointsLieOnTheWalkableSurfaceAndRepeat) {
    std::mt19937 rngA(7), rngB(7);
    // Rounding can make the distribution return its upper bound, so the bound is the largest float
    // below 1.
    std::uniform_real_distribution<float> u(0.0f, std::nextafter(1.0f, 0.0f));
    auto drawA = [&] { return u(rngA); };
    int onPlatform = 0;
    for (int i = 0; i < 400; ++i) {
        auto p = mesh.randomPoint(drawA);
        ASSERT_TRUE(p);
        EXPECT_LE(std::abs(p->x), 20.0f);
        EXPECT_LE(std::abs(p->z), 20.0f);
        EXPECT_FALSE(insideWall(*p, 0.2f)) << p->x << "," << p->z;
        // The search box reaches only 0.05 m sideways, so a hit means the point itself is on the
        // mesh and not merely near it.
        auto snapped = mesh.nearestPoint(*p, {0.05f, 0.3f, 0.05f});
        ASSERT_TRUE(snapped) << "random point off the mesh";
        if (p->y > 2.5f) ++onPlatform;
    }
    // The platform top is about 27 of about 1450 m^2 walkable: a couple of percent.
    EXPECT_GT(onPlatform, 0);
    // 27 of 1450 m^2 makes about 7 of 400 draws, so 1 to 29 leaves ample room for chance.
    EXPECT_LT(onPlatform, 30);

    // rngA has already been drawn from, but rngB has not. With the same seed, rngC gives the same
    // numbers as rngB, so the points must match exactly.
    std::mt19937 rngC(7);
    auto drawC = [&] { return u(rngC); };
    auto drawB = [&] { return u(rngB); };
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(*mesh.randomPoint(drawB), *mesh.randomPoint(drawC));

    // Out-of-range draws are clamped, not read past the table.
    EXPECT_TRUE(mesh.randomPoint([] { return 1.0f; }));
    EXPECT_TRUE(mesh.randomPoint([] { return -3.0f; }));
}

TEST_F(ArenaMesh, PathGoesAroundTheWall) {
    const eng::NavPath path = mesh.findPath({-5, 0, 0}, {5, 0, 0});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // A way round needs at least one corner between start and goal.
    ASSERT_GE(path.points.size(), 3u);
    EXPECT_GT(path.length(), 2 * std::hypot(5.0f, navtest::kWallHalfLength) - 0.5f);
    for (size_t i = 1; i < path.points.size(); ++i) {
        const Vec3 a = path.points[i - 1], b = path.points[i];
        if ((a.x < 0) != (b.x < 0)) {
            // The share of the segment at which x reaches 0. From (-1, 6.5) to (1, 7) in x and z,
            // t is -1 / -2 = 0.5 and z there is 6.75, clear of the wall's end at 6. The signs
            // differ, so the divisor is never 0.
            const float t = a.x / (a.x - b.x);
            EXPECT_GT(std::abs(a.z + t * (b.z - a.z)), navtest::kWallHalfLength) << "crosses the wall";
        }
    }
}

TEST_F(ArenaMesh, PathToTheUnclimbablePlatformEndsBesideIt) {
    const eng::NavPath path = mesh.findPath({0, 0, 10}, navtest::kPlatformCentre);
    ASSERT_EQ(path.status, NavPathStatus::Partial);
    const Vec3 end = path.points.back();
    EXPECT_LT(end.y, 0.3f);
    // The larger axis offset places the end against the square platform. An end at x = 10.5,
    // beside the face at x = 11, gives 3.5, which lies between the limits of 3 and 4.5.
    const float side =
        std::max(std::abs(end.x - navtest::kPlatformCentre.x), std::abs(end.z - navtest::kPlatformCentre.z));
    EXPECT_GT(side, navtest::kPlatformHalfSize);
    EXPECT_LT(side, navtest::kPlatformHalfSize + 1.5f);
}

} // namespace

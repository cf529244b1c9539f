/*
 * Walks agents over the arena's mesh in fixed 0.02 s steps and checks where they end up, how fast
 * they go and what they report. The fixture builds the mesh, a test puts its own NavAgents on it,
 * and update does the moving. NavAgents stays tied to the mesh object, so a rebuild or a clear
 * reaches its agents at the next update. The tests outside the fixture cover an empty mesh and
 * compare two identical runs byte for byte.
 */
#include "engine/nav/nav_agents.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nav/arena_fixture.h"

namespace {

using eng::NavAgent;
using eng::NavAgentDef;
using eng::NavAgents;
using eng::NavBuildStatus;
using eng::NavMesh;
using eng::NavPathStatus;
using eng::Vec3;

constexpr float kStep = 0.02f; // s, the fixed step

// Leaves height out, because the mesh surface need not lie exactly at the y the goals are written
// with.
float flatDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class ArenaAgents : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can take a valid
    // mesh for granted.
    void SetUp() override { ASSERT_EQ(mesh.build(navtest::arenaGeometry()), NavBuildStatus::Ok); }

    // Steps until the agent no longer has a path (or the time runs out); returns the
    // positions after each step.
    std::vector<Vec3> walk(NavAgents& agents, NavAgent a, float maxSeconds) {
        std::vector<Vec3> samples;
        // For 20 s this is about 1000 steps. Running out of time is not reported here, so callers
        // check hasPath afterwards; an agent with no path gives no samples.
        for (int i = 0; i < static_cast<int>(maxSeconds / kStep) && agents.hasPath(a); ++i) {
            agents.update(kStep);
            samples.push_back(agents.position(a));
        }
        return samples;
    }

    // Held by the fixture so that it outlives the NavAgents each test creates on it.
    NavMesh mesh;
};

TEST_F(ArenaAgents, WalksAroundTheWallAndArrives) {
    NavAgents agents(mesh);
    const NavAgent a = agents.create({.position = {-5, 0, 0}});
    ASSERT_TRUE(a);
    const Vec3 goal{5, 0, 0};
    ASSERT_EQ(agents.setDestination(a, goal), NavPathStatus::Complete);
    EXPECT_TRUE(agents.hasPath(a));
    // No update has run yet, so this is held only against the straight line of 10 m, less 1 m.
    EXPECT_GT(agents.remainingDistance(a), 9.0f);

    // Going round an end of the wall takes about 2 * hypot(5, 6) = 15.6 m. The bound of 14.6 below
    // is one that the 10 m straight line can't pass.
    agents.update(kStep);
    // Once planned, the remaining distance is the way round, not the straight line.
    EXPECT_GT(agents.remainingDistance(a), 2 * std::hypot(5.0f, navtest::kWallHalfLength) - 1.0f);

    const std::vector<Vec3> samples = walk(agents, a, 20.0f);
    ASSERT_FALSE(agents.hasPath(a)) << "did not arrive; " << agents.remainingDistance(a) << " m left";
    EXPECT_EQ(agents.remainingDistance(a), 0.0f);
    EXPECT_EQ(agents.pathStatus(a), NavPathStatus::Complete);
    EXPECT_LT(flatDistance(agents.position(a), goal), 0.15f);
    EXPECT_EQ(agents.velocity(a), Vec3(0));

    float fastest = 0;
    // The start position, although one update ran before walk began, so the first stretch measured
    // covers two steps of an agent still getting under way.
    Vec3 prev{-5, 0, 0};
    for (const Vec3& p : samples) {
        // Never inside the wall or its radius margin (less a cell of voxel slack)...
        EXPECT_FALSE(std::abs(p.x) < navtest::kWallHalfThickness + 0.2f &&
                     std::abs(p.z) < navtest::kWallHalfLength + 0.2f)
            << "at " << p.x << "," << p.z;
        // ...and only changes sides past the wall's ends.
        if ((prev.x < 0) != (p.x < 0)) {
            // The wall stands on x = 0, so a change of sign in x is a crossing, and it has to
            // happen more than 6 m from the middle.
            EXPECT_GT(std::abs(p.z), navtest::kWallHalfLength);
        }
        fastest = std::max(fastest, flatDistance(prev, p) / kStep);
        prev = p;
    }
    // The agent was created without a maxSpeed, so 3.5 m/s is the default. With 5% of slack the
    // limit is 3.675 m/s, or 0.0735 m in one step.
    EXPECT_LE(fastest, 3.5f * 1.05f) << "faster than its maximum speed";
    EXPECT_GT(fastest, 3.0f) << "never got up to speed";

    // Standing still afterwards: arrival is not undone by later steps.
    const Vec3 rest = agents.position(a);
    for (int i = 0; i < 25; ++i)
        agents.update(kStep);
    EXPECT_LT(flatDistance(agents.position(a), rest), 0.01f);
    EXPECT_EQ(agents.remainingDistance(a), 0.0f);
}

// Goals beside walls and edges, where steering that keeps clear of edges could hold
// the agent short of its goal.
TEST_F(ArenaAgents, ReachesGoalsBesideWallsAndEdges) {
    // The wall's face is at x = -0.25, so the first goal is 0.15 m from it. The next two are at
    // the floor's edges, and the fourth is 0.25 m from a crate whose side is at z = -9.75.
    const Vec3 goals[] = {{-0.4f, 0, 2}, {19.9f, 0, 19.9f}, {-20, 0, 0}, {9, 0, -10}, {-5, 0, 6.1f}};
    for (const Vec3& goal : goals) {
        NavAgents agents(mesh);
        const NavAgent a = agents.create({.position = {-4, 0, -2}});
        ASSERT_NE(agents.setDestination(a, goal), NavPathStatus::Failed);
        // The mesh is cut back from walls and edges, so the destination kept may differ from the
        // goal asked for. Arrival is measured against the one kept.
        const Vec3 target = agents.destination(a);
        walk(agents, a, 20.0f);
        EXPECT_FALSE(agents.hasPath(a))
            << "goal " << goal.x << "," << goal.z << ": " << agents.remainingDistance(a) << " m left";
        EXPECT_LT(flatDistance(agents.position(a), target), 0.15f) << goal.x << "," << goal.z;
    }
}

TEST_F(ArenaAgents, UnreachableDestinationLeadsToTheNearestReachablePoint) {
    NavAgents agents(mesh);
    const NavAgent a = agents.create({.position = {8, 0, 8}});
    // The platform's top has mesh of its own but no way up to it, so the result is Partial; Failed
    // is what a goal with no mesh near it gets.
    ASSERT_EQ(agents.setDestination(a, navtest::kPlatformCentre), NavPathStatus::Partial);
    const Vec3 target = agents.destination(a);
    EXPECT_LT(target.y, 0.3f) << "destination should be on the floor beside the platform";

    walk(agents, a, 20.0f);
    ASSERT_FALSE(agents.hasPath(a));
    EXPECT_EQ(agents.remainingDistance(a), 0.0f);
    EXPECT_EQ(agents.pathStatus(a), NavPathStatus::Partial);
    EXPECT_LT(flatDistance(agents.position(a), target), 0.15f);
    const Vec3 p = agents.position(a);
    // The larger of the two axis offsets tells whether a point is outside a square: above 3 it is
    // off the platform, and below 4.5 it is still close beside it.
    const float side =
        std::max(std::abs(p.x - navtest::kPlatformCentre.x), std::abs(p.z - navtest::kPlatformCentre.z));
    EXPECT_GT(side, navtest::kPlatformHalfSize);
    EXPECT_LT(side, navtest::kPlatformHalfSize + 1.5f);
}

TEST_F(ArenaAgents, DestinationFarFromTheMeshFailsAndKeepsTheCurrentOne) {
    NavAgents agents(mesh);
    const NavAgent a = agents.create({.position = {-5, 0, 0}});
    EXPECT_EQ(agents.setDestination(a, {100, 0, 100}), NavPathStatus::Failed);
    EXPECT_FALSE(agents.hasPath(a));

    ASSERT_EQ(agents.setDestination(a, {-5, 0, 8}), NavPathStatus::Complete);
    // Far below the floor, so no mesh is found. The refusal must leave the earlier destination and
    // its path as they were, which the walk below confirms.
    EXPECT_EQ(agents.setDestination(a, {0, -50, 0}), NavPathStatus::Failed);
    EXPECT_TRUE(agents.hasPath(a));
    EXPECT_LT(flatDistance(agents.destination(a), {-5, 0, 8}), 0.01f);
    walk(agents, a, 10.0f);
    EXPECT_LT(flatDistance(agents.position(a), {-5, 0, 8}), 0.15f);
}

TEST(NavAgentsNoMesh, EmptyGeometryGivesNoAgentsAndNoCrash) {
    NavMesh mesh;
    ASSERT_EQ(mesh.build(eng::NavGeometry{}), NavBuildStatus::EmptyGeometry);
    NavAgents agents(mesh);
    const NavAgent a = agents.create({.position = {0, 0, 0}});
    // The empty handle is passed on to the calls below, which have to fail or do nothing with it.
    EXPECT_FALSE(a);
    EXPECT_EQ(agents.setDestination(a, {1, 0, 1}), NavPathStatus::Failed);
    agents.update(kStep);
    EXPECT_FALSE(agents.warp(a, {0, 0, 0}));
    EXPECT_EQ(agents.count(), 0);
}

TEST_F(ArenaAgents, StaleHandlesAreHarmless) {
    // Room for two only, so that the third create runs into the limit and a freed slot has to be
    // used again.
    NavAgents agents(mesh, {.maxAgents = 2});
    const NavAgent a = agents.create({.position = {-5, 0, 0}});
    const NavAgent b = agents.create({.position = {-5, 0, 3}});
    EXPECT_FALSE(agents.create({.position = {-5, 0, 6}})) << "over capacity";
    EXPECT_FALSE(agents.create({.position = {90, 0, 0}})) << "off the mesh";
    agents.destroy(a);
    // The second destroy must change nothing, or the final count of 2, for b and c, would be
    // wrong.
    agents.destroy(a);
    EXPECT_FALSE(agents.alive(a));
    const NavAgent c = agents.create({.position = {5, 0, 0}});
    ASSERT_TRUE(c);
    EXPECT_EQ(c.index, a.index) << "the slot is reused...";
    EXPECT_NE(c, a) << "...under a new generation";
    // c now sits in the slot that a points to, so a call with the stale handle must not give c a
    // path.
    EXPECT_EQ(agents.setDestination(a, {5, 0, 5}), NavPathStatus::Failed);
    EXPECT_FALSE(agents.hasPath(c));
    EXPECT_EQ(agents.position(a), Vec3(0));
    EXPECT_TRUE(agents.alive(b));
    EXPECT_EQ(agents.count(), 2);
}

TEST_F(ArenaAgents, StopDisableWarpAndSpeed) {
    NavAgents agents(mesh);
    const NavAgent a = agents.create({.position = {-15, 0, -15}, .maxSpeed = 2.0f});
    agents.setDestination(a, {-15, 0, 5});
    // One second of walking: at 2 m/s, even with the time to speed up, more than 1 m of the 20 m
    // should be done.
    for (int i = 0; i < 50; ++i)
        agents.update(kStep);
    const Vec3 moved = agents.position(a);
    EXPECT_GT(moved.z, -14.0f);
    EXPECT_LE(glm::length(agents.velocity(a)), 2.0f * 1.01f);

    // Disabled: frozen, no velocity; enabled again: carries on to the same place.
    agents.setEnabled(a, false);
    EXPECT_FALSE(agents.enabled(a));
    for (int i = 0; i < 50; ++i)
        agents.update(kStep);
    // Compared exactly, since a disabled agent must not drift at all.
    EXPECT_EQ(agents.position(a), moved);
    EXPECT_EQ(agents.velocity(a), Vec3(0));
    EXPECT_TRUE(agents.hasPath(a));
    agents.setEnabled(a, true);
    // Less than 19 m remain, which at 5 m/s takes about 4 of the 10 s allowed.
    agents.setMaxSpeed(a, 5.0f);
    walk(agents, a, 10.0f);
    EXPECT_LT(flatDistance(agents.position(a), {-15, 0, 5}), 0.15f);

    // Warp keeps the destination and re-plans from the new place.
    agents.setDestination(a, {15, 0, -15});
    // Asked for half a metre above the floor; the agent has to land on the mesh below.
    ASSERT_TRUE(agents.warp(a, {14, 0.5f, -15}));
    EXPECT_LT(flatDistance(agents.position(a), {14, 0, -15}), 0.01f);
    EXPECT_TRUE(agents.hasPath(a));
    agents.update(kStep);
    // The goal is 1 m from the warp target, so a distance left over from the old position would be
    // far above this bound.
    EXPECT_LT(agents.remainingDistance(a), 1.1f);
    // A refused warp leaves the agent where it was; the 0.2 m allows for the step it has walked
    // since.
    EXPECT_FALSE(agents.warp(a, {80, 0, 0}));
    EXPECT_LT(flatDistance(agents.position(a), {14, 0, -15}), 0.2f);

    // Stop: path dropped, slows down within a few steps at its acceleration.
    agents.setDestination(a, {-15, 0, -15});
    // Gives the agent 1.2 s to pick up speed, so that there is something to slow down from.
    for (int i = 0; i < 60; ++i)
        agents.update(kStep);
    // The path goes at once but the speed is shed over later updates, which is why the velocity is
    // looked at only after 60 more steps.
    agents.stop(a);
    EXPECT_FALSE(agents.hasPath(a));
    EXPECT_EQ(agents.remainingDistance(a), 0.0f);
    for (int i = 0; i < 60; ++i)
        agents.update(kStep);
    EXPECT_LT(glm::length(agents.velocity(a)), 0.01f);
}

TEST_F(ArenaAgents, RebuiltMeshReattachesAgents) {
    NavAgents agents(mesh);
    const NavAgent a = agents.create({.position = {-5, 0, 0}});
    agents.setDestination(a, {5, 0, 0});
    // After 0.4 s the agent is following a path round the wall when the mesh changes under it.
    for (int i = 0; i < 20; ++i)
        agents.update(kStep);

    // The wall comes down: the way is now straight.
    eng::NavGeometry open;
    open.addPlane({0, 0, 0}, eng::Quat(1, 0, 0, 0), {20, 20});
    // Rebuilt in the same NavMesh object that agents refers to. The update after it has to notice
    // the change and plan again.
    ASSERT_EQ(mesh.build(open), NavBuildStatus::Ok);
    agents.update(kStep);
    EXPECT_TRUE(agents.hasPath(a));
    // The straight way is about 10 m and the way round about 15, so this bound tells a new plan
    // from the old one.
    EXPECT_LT(agents.remainingDistance(a), 10.5f);
    walk(agents, a, 10.0f);
    EXPECT_LT(flatDistance(agents.position(a), {5, 0, 0}), 0.15f);

    // And with no mesh at all the agents stay put rather than fall over.
    mesh.clear();
    const Vec3 rest = agents.position(a);
    agents.update(kStep);
    EXPECT_EQ(agents.position(a), rest);
    EXPECT_EQ(agents.setDestination(a, {0, 0, 0}), NavPathStatus::Failed);
}

// Several agents crossing each other, so avoidance and separation are exercised too.
std::vector<Vec3> crossingRun(int steps) {
    // Mesh and agents are built anew on each call, so nothing carries over from one run to the
    // next.
    NavMesh mesh;
    EXPECT_EQ(mesh.build(navtest::arenaGeometry()), NavBuildStatus::Ok);
    NavAgents agents(mesh);
    std::vector<NavAgent> list;
    for (int i = 0; i < 8; ++i) {
        // Starts run from z = -7 to 7 in steps of 2, on alternating sides of the wall. Each goal
        // is the start mirrored through the origin, as in (-6, -7) to (6, 7), so the routes cross.
        const float z = -7.0f + 2.0f * static_cast<float>(i);
        const float x = i % 2 ? 6.0f : -6.0f;
        list.push_back(
            agents.create({.position = {x, 0, z}, .maxSpeed = 3.0f + 0.1f * static_cast<float>(i)}));
        agents.setDestination(list.back(), {-x, 0, -z});
    }
    std::vector<Vec3> trace;
    for (int s = 0; s < steps; ++s) {
        agents.update(kStep);
        // The trace holds eight positions per step, always in the order of list; 300 steps give
        // 2400.
        for (NavAgent a : list)
            trace.push_back(agents.position(a));
    }
    return trace;
}

TEST(NavAgentsDeterminism, SameInputsSamePositions) {
    const std::vector<Vec3> first = crossingRun(300);
    const std::vector<Vec3> second = crossingRun(300);
    ASSERT_EQ(first.size(), second.size());
    // Compares the bytes, with no tolerance. The size check above keeps it from reading past the
    // shorter trace.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec3)), 0);
    // Index 2400 - 8 = 2392 is the first agent at the last step, set against the same agent after
    // the first step.
    EXPECT_NE(first.front(), first[first.size() - 8]) << "nobody moved";
}

} // namespace

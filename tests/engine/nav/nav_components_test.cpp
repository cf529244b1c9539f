/*
 * Moves scene objects over the arena: a DestinationSetter hands a target object or a fixed point
 * to the NavAgentComponent beside it, and engine.tick carries the agent's motion over to the
 * object. The fixture builds the mesh in a NavSystem and then loads a scene for the test to fill.
 * The last test does without a NavSystem.
 */
#include "engine/nav/nav_components.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/nav/arena_fixture.h"

namespace {

using namespace eng;

float flatDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

struct NavComponents : ::testing::Test {
    Engine engine;
    // Declared after engine, so it is constructed later and destroyed before the engine it was
    // given.
    NavSystem nav{engine};
    Scene* scene = nullptr;

    void SetUp() override {
        // Has to come before a test adds agents, since they are expected to be on the mesh as soon
        // as they are added.
        ASSERT_EQ(nav.build(navtest::arenaGeometry()), NavBuildStatus::Ok);
        SceneRegistry::global().add("NavArena", 40, [](Scene&) {});
        scene = engine.scenes().loadImmediate("NavArena");
        ASSERT_NE(scene, nullptr);
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            engine.tick(1.0f / 60.0f);
    }
};

TEST_F(NavComponents, SetterWalksTheObjectAroundTheWallToItsTarget) {
    SceneObject* goal = scene->create("Goal");
    goal->setPosition({5, 0, 0});
    SceneObject* walker = scene->create("Walker");
    walker->setPosition({-5, 1, 0});
    auto* agent = walker->add<NavAgentComponent>();
    agent->baseOffset = 1.0f; // the object's origin is at the body's middle
    walker->add<DestinationSetter>()->target = goal;
    ASSERT_TRUE(agent->onMesh());

    bool crossedThroughWall = false;
    float worstFacing = 1;
    // The first five ticks run even without a path, to give the setter time to set one. After that
    // the loop ends on arrival or at 12 s.
    for (int i = 0; i < 60 * 12 && (agent->hasPath() || i < 5); ++i) {
        const Vec3 before = walker->position();
        engine.tick(1.0f / 60.0f);
        const Vec3 after = walker->position();
        if ((before.x < 0) != (after.x < 0) && std::abs(after.z) < navtest::kWallHalfLength)
            crossedThroughWall = true;
        // Away from the corners (turning) it faces the way it walks.
        const Vec3 v = agent->velocity();
        // Skips the first second, slow stretches and the turns at the wall's ends near z = 6 and
        // -6. The 0.95 below allows about 18 degrees between facing and motion.
        if (i > 60 && glm::length(v) > 3.0f && std::abs(after.z) < 5.0f)
            worstFacing =
                std::min(worstFacing, glm::dot(walker->forward(), glm::normalize(Vec3(v.x, 0, v.z))));
    }
    EXPECT_GT(worstFacing, 0.95f);
    EXPECT_FALSE(crossedThroughWall);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_LT(flatDistance(walker->position(), {5, 0, 0}), 0.15f);
    // Floor height 0 plus the baseOffset of 1.
    EXPECT_NEAR(walker->position().y, 1.0f, 0.2f);

    // The target moves: the setter re-plans and the walker follows.
    goal->setPosition({-15, 0, -15});
    run(12);
    EXPECT_LT(flatDistance(walker->position(), {-15, 0, -15}), 0.15f);
}

TEST_F(NavComponents, DisableParksAndDestroyFreesTheAgent) {
    SceneObject* walker = scene->create("Walker");
    walker->setPosition({-15, 0, -15});
    auto* agent = walker->add<NavAgentComponent>();
    walker->add<DestinationSetter>()->point = {-15, 0, 10};
    run(0.5f);
    EXPECT_EQ(nav.agents().count(), 1);
    const Vec3 parked = walker->position();
    EXPECT_GT(parked.z, -14.5f);

    walker->setActive(false);
    run(1);
    // Compared exactly: an inactive object must not move. Its destination survives, so it walks on
    // once active again.
    EXPECT_EQ(walker->position(), parked);
    walker->setActive(true);
    run(10);
    EXPECT_LT(flatDistance(walker->position(), {-15, 0, 10}), 0.15f);

    // Read before destroy, since the component can't be used once its object is gone.
    const NavAgent handle = agent->handle();
    destroy(walker);
    run(0.1f);
    EXPECT_FALSE(nav.agents().alive(handle));
    EXPECT_EQ(nav.agents().count(), 0);
}

TEST_F(NavComponents, ClonesGetAgentsOfTheirOwn) {
    SceneObject tmpl("Runner");
    tmpl.add<NavAgentComponent>()->maxSpeed = 2.0f;
    SceneObject* a = scene->instantiate(tmpl, {-10, 0, 0}, Quat(1, 0, 0, 0));
    SceneObject* b = scene->instantiate(tmpl, {-10, 0, 4}, Quat(1, 0, 0, 0));
    auto* ca = a->get<NavAgentComponent>();
    auto* cb = b->get<NavAgentComponent>();
    ASSERT_TRUE(ca->onMesh());
    ASSERT_TRUE(cb->onMesh());
    // If the clones shared an agent, sending one away would move the other too, which the last
    // check rules out.
    EXPECT_NE(ca->handle(), cb->handle());
    EXPECT_EQ(nav.agents().maxSpeed(ca->handle()), 2.0f);
    ca->setDestination({-10, 0, -8});
    run(1);
    EXPECT_LT(a->position().z, -1.0f);
    EXPECT_LT(flatDistance(b->position(), {-10, 0, 4}), 0.05f);
}

TEST(NavComponentsNoSystem, AgentWithoutASystemDoesNothing) {
    Engine engine;
    SceneRegistry::global().add("NavEmpty", 41, [](Scene&) {});
    Scene* scene = engine.scenes().loadImmediate("NavEmpty");
    SceneObject* o = scene->create("Lost");
    auto* agent = o->add<NavAgentComponent>();
    o->add<DestinationSetter>()->point = {3, 0, 3};
    engine.tick(0.1f);
    EXPECT_FALSE(agent->onMesh());
    EXPECT_EQ(agent->setDestination({1, 0, 1}), NavPathStatus::Failed);
    // The setter's point is over 4 m away, so any movement would show here.
    EXPECT_EQ(o->position(), Vec3(0));
}

} // namespace

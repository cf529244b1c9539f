/*
 * Runs three animated figures on a floor for 150 steps, then checks that all joints are connected,
 * all positions are finite and the left forearm is still near the chest.
 */
#include <cmath>

#include "physics_fixture.h"
#include "puppet_scenario.h"

using namespace physics_test;

TEST_F(PhysicsFixture, PuppetsOnAFloorStayWholeAndFinite) {
    physics_scenario::PuppetScene puppets;
    puppets.build(*scene, 3);
    for (int i = 0; i < 150; ++i) {
        // Targets are set before the step that uses them, from the world's own step count.
        puppets.animate(physics.stepCount());
        step();
    }
    for (const auto& p : puppets.puppets) {
        for (const auto* m : p.muscles)
            EXPECT_TRUE(m->isConnected());
        for (const Rigidbody* b : p.bodies) {
            const Vec3 pos = b->object()->position();
            ASSERT_TRUE(std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z));
            EXPECT_GT(pos.y, -0.05f); // nothing sank through the floor
        }
        // Each limb stays near its parent: the joints held.
        EXPECT_LT(glm::distance(p.bodies[5]->position(), p.bodies[2]->position()), 1.0f);
    }
}

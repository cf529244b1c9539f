// The arena: its spawn points lie on a ring inside the walls, and what is dropped inside
// stays on the floor.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/gameplay_world.h"
#include "modes/kit/arena.h"

namespace {

TEST(Arena, SpawnPointsLieInsideTheWallsAndABallThrownAtAWallStaysOnTheFloor) {
    gameplay_test::World w({0, -9.81f, 0});
    const Quorrel::kit::ArenaDef def{.size = {20, 12}, .spawnCount = 6, .spawnInset = 2};
    const Quorrel::kit::Arena arena = Quorrel::kit::BuildArena(*w.scene, def);
    const std::vector<eng::Vec3> spawns = Quorrel::kit::SpawnPositions(arena);
    ASSERT_EQ(spawns.size(), 6u);
    for (const eng::Vec3& p : spawns) {
        EXPECT_LE(std::abs(p.x), 8.0f + 1e-4f);
        EXPECT_LE(std::abs(p.z), 4.0f + 1e-4f);
        EXPECT_FLOAT_EQ(p.y, 0);
    }
    eng::SceneObject* ball = w.scene->create("Ball");
    ball->setPosition({0, 1, 0});
    ball->add<eng::SphereCollider>(0.3f);
    auto* body = ball->add<eng::Rigidbody>(eng::RigidbodyDef{.mass = 1});
    body->setVelocity({30, 0, 0});
    w.step(180);
    EXPECT_LT(std::abs(ball->position().x), 10.0f);
    EXPECT_NEAR(ball->position().y, 0.3f, 0.05f);
}

} // namespace

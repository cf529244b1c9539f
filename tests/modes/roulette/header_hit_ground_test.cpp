// The fallen head's blood pool: one pool the first time the head strikes the ground,
// however often it bounces, none for anything else it strikes, and one again after the
// head comes back to life (enabled) and falls again.
#include "modes/roulette/header_hit_ground.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace {

using namespace eng;
using RussianRoulette::HeaderHitGround;

struct HeadDrop : ::testing::Test {
    Engine engine;
    PhysicsWorld physics{engine};
    Scene* scene = nullptr;
    SceneObject* pool = nullptr;
    HeaderHitGround* watch = nullptr;
    Rigidbody* head = nullptr;

    void SetUp() override {
        SceneRegistry::global().add("HeadDrop", 0, [](Scene&) {});
        scene = engine.scenes().loadImmediate("HeadDrop");
        pool = scene->create("Pool");
        pool->setActive(false);
        SceneObject* h = scene->create("Head");
        h->setPosition({0, 1.5f, 0});
        auto* ball = h->add<SphereCollider>(0.12f);
        ball->setMaterial({.friction = 0.2f, .bounciness = 0.9f});
        head = h->add<Rigidbody>(RigidbodyDef{.mass = 4});
        watch = h->add<HeaderHitGround>();
        watch->fxTemplate = pool;
    }
    SceneObject* floorTagged(const std::string& tag) {
        SceneObject* f = scene->create("Floor");
        f->setTag(tag);
        f->setPosition({0, -0.5f, 0});
        f->add<BoxCollider>(Vec3(10, 1, 10))->setMaterial({.friction = 0.2f, .bounciness = 0.9f});
        return f;
    }
    // Steps and counts how often the head turns from falling to rising (a bounce).
    int drop(float seconds) {
        int bounces = 0;
        float lastVy = 0;
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
            engine.tick(engine.time().fixedDeltaTime);
            const float vy = head->velocity().y;
            if (lastVy < -0.1f && vy > 0.1f) ++bounces;
            lastVy = vy;
        }
        return bounces;
    }
};

TEST_F(HeadDrop, ABouncingHeadOnTheGroundSpreadsOnePoolUnderIt) {
    floorTagged("Ground");
    EXPECT_GE(drop(3), 2);
    EXPECT_EQ(watch->pools, 1);
    EXPECT_TRUE(watch->isGrounded);
    EXPECT_TRUE(pool->activeSelf());
    EXPECT_NEAR(pool->position().y, 0.01f, 0.02f);
    EXPECT_NEAR(pool->position().x, 0, 0.05f);

    // Alive again (enabled) and shot again: one more pool.
    watch->object()->setActive(false);
    watch->object()->setActive(true);
    EXPECT_FALSE(watch->isGrounded);
    head->object()->setPosition({0, 1.5f, 0});
    head->setVelocity({0, 0, 0});
    drop(2);
    EXPECT_EQ(watch->pools, 2);
}

TEST_F(HeadDrop, StrikingAnythingButTheGroundSpreadsNothing) {
    floorTagged("Untagged");
    EXPECT_GE(drop(3), 1);
    EXPECT_EQ(watch->pools, 0);
    EXPECT_FALSE(pool->activeSelf());
}

} // namespace

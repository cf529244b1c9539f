/*
 * Steps an engine by hand at 60 Hz and checks what particle systems hold after a given number of
 * frames. The fixture builds an empty scene, and a helper sets a system up while it is off, so
 * that switching it on starts it with the wanted seed and burst. The tests then read the live
 * particle list for launch cone, gravity, lifetime, repeatability and pool size, and one evaluates
 * colour and size on a hand-made particle.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/render.h"

using namespace eng;

namespace {
struct ParticleTest : ::testing::Test {
    Engine engine;
    RenderWorld world{engine};
    Scene* scene = nullptr;
    void SetUp() override {
        SceneRegistry::global().add("ParticleTest", 0, [](Scene&) {});
        scene = engine.scenes().loadImmediate("ParticleTest");
    }
    ParticleSystem* make(uint32_t seed, bool loop, int burst) {
        auto* ps = scene->create("Fx")->add<ParticleSystem>();
        // The fields change while the system is off, so the enable below already sees the seed,
        // loop and burst asked for.
        ps->setEnabled(false);
        ps->seed = seed;
        ps->loop = loop;
        ps->burst = burst;
        ps->setEnabled(true);
        return ps;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.tick(1.0f / 60.0f);
    }
};
} // namespace

TEST_F(ParticleTest, BurstFliesUpInsideTheConeFallsAndDies) {
    ParticleSystem* ps = make(7, false, 30);
    ps->spreadAngle = 20;
    // The angle was set after make() had switched the system on, so its particles are dropped and
    // play() must emit a new burst at once, before any frame runs.
    ps->clear();
    ps->play();
    ASSERT_EQ(ps->particles().size(), 30u);
    for (const Particle& p : ps->particles()) {
        const Vec3 d = glm::normalize(p.velocity);
        // For a unit vector, y is the cosine of its angle from straight up, so 20 degrees demands
        // at least about 0.94.
        EXPECT_GE(d.y, std::cos(glm::radians(20.0f)) - 1e-4f) << "outside the spread cone";
        EXPECT_GE(glm::length(p.velocity), ps->speedMin - 1e-4f);
        EXPECT_LE(glm::length(p.velocity), ps->speedMax + 1e-4f);
    }
    const float vy = ps->particles()[0].velocity.y;
    frames(10);
    ASSERT_FALSE(ps->particles().empty());
    EXPECT_LT(ps->particles()[0].velocity.y, vy) << "gravity pulls";
    frames(80); // past the longest lifetime
    EXPECT_TRUE(ps->particles().empty());
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleTest, SameSeedSameSparksAndFrozenOnTimeScaleZero) {
    ParticleSystem* a = make(42, true, 5);
    ParticleSystem* b = make(42, true, 5);
    ParticleSystem* c = make(43, true, 5);
    frames(12);
    ASSERT_EQ(a->particles().size(), b->particles().size());
    for (size_t i = 0; i < a->particles().size(); ++i)
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    EXPECT_NE(a->particles()[0].velocity, c->particles()[0].velocity);

    engine.time().timeScale = 0;
    const auto before = a->particles();
    frames(5);
    ASSERT_EQ(a->particles().size(), before.size());
    EXPECT_EQ(a->particles()[0].position, before[0].position);
}

TEST_F(ParticleTest, PoolNeverGrowsPastItsSize) {
    auto* ps = scene->create("Fx")->add<ParticleSystem>();
    ps->setEnabled(false);
    ps->maxParticles = 16;
    ps->rate = 1000;
    ps->burst = 100;
    ps->setEnabled(true);
    const Particle* storage = ps->particles().data();
    // Half a second at 1000 per second asks for 500 particles on top of the burst of 100, far past
    // the 16 allowed.
    frames(30);
    EXPECT_EQ(ps->particles().size(), 16u);
    EXPECT_EQ(ps->particles().data(), storage) << "the pool reallocated during play";
    EXPECT_GE(ps->particles().capacity(), 16u);
}

TEST_F(ParticleTest, ColourAndSizeGoFromStartToEnd) {
    ParticleSystem* ps = make(1, false, 0);
    ps->startColor = {1, 0, 0, 1};
    ps->endColor = {0, 0, 1, 0};
    ps->startSize = 0.4f;
    ps->endSize = 0.0f;
    Particle p;
    p.lifetime = 2;
    p.age = 1;
    EXPECT_NEAR(ps->colorAt(p).r, 0.5f, 1e-5f);
    EXPECT_NEAR(ps->colorAt(p).a, 0.5f, 1e-5f);
    EXPECT_NEAR(ps->sizeAt(p), 0.2f, 1e-5f);
    // Age 5 of lifetime 2 must clamp to the end size; unclamped, the blend would give 0.4 - 0.4 *
    // 2.5 = -0.6.
    p.age = 5;
    EXPECT_NEAR(ps->sizeAt(p), 0.0f, 1e-5f);
}

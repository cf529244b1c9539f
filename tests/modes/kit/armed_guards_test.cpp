// The armed guards: a shot flies a bullet from the chosen guard's muzzle, strikes with an
// impact at the target facing the muzzle, plays the mode's shot sound and calls back on
// arrival with the bullet's direction; a guard with a turn faces its target first; a new
// attempt calls every shot back.
#include <gtest/gtest.h>

#include <optional>

#include "gameplay/gameplay_world.h"
#include "modes/kit/armed_guards.h"

namespace {

using Quorrel::kit::ArmedGuards;
using Quorrel::kit::GuardSpot;

constexpr Quorrel::kit::ModeSound kSounds[] = {{.name = "shot", .clip = "gunshot"}};

struct Range {
    gameplay_test::World w;
    ArmedGuards* guards = nullptr;
    Quorrel::kit::ModeSounds* sounds = nullptr;
    Range() {
        const GuardSpot spots[] = {{{0, 0, 0}, {0, 0, 10}}, {{6, 0, 0}, {6, 0, 10}}};
        guards = Quorrel::kit::BuildArmedGuards(*w.scene, spots);
        sounds = w.scene->create("Sounds")->add<Quorrel::kit::ModeSounds>(kSounds);
        guards->sounds = sounds;
        guards->Init();
    }
    int active(const auto& pool) const {
        int n = 0;
        for (const auto& item : pool)
            n += item && item->object()->activeSelf();
        return n;
    }
    eng::Vec3 muzzle(int guard) const { return guards->guns[size_t(guard)]->object()->position(); }
};

TEST(ArmedGuards, AShotStrikesTheTargetAndCallsBackWhenTheBulletArrives) {
    Range r;
    ASSERT_EQ(r.guards->guns.size(), 2u);
    const eng::Vec3 target{0, 1, 20};
    const eng::Vec3 from = r.muzzle(0);
    std::optional<eng::Vec3> hit;
    r.guards->Shoot(
        target, [&](const eng::Vec3& direction) { hit = direction; }, 0);
    EXPECT_EQ(r.active(r.guards->bullets), 1);
    ASSERT_EQ(r.active(r.guards->impacts), 1);
    const eng::SceneObject* impact = r.guards->impacts[0]->object();
    EXPECT_LT(glm::distance(impact->position(), target), 1e-4f);
    EXPECT_GT(glm::dot(impact->forward(), glm::normalize(from - target)), 0.999f) << "facing the muzzle";
    EXPECT_EQ(r.sounds->PlayCount("shot"), 1);
    EXPECT_FALSE(hit);
    // 500 m/s over some 20 m: it arrives within the third frame.
    r.w.step(3);
    ASSERT_TRUE(hit);
    EXPECT_GT(glm::dot(*hit, glm::normalize(target - from)), 0.9999f);
    EXPECT_EQ(r.active(r.guards->bullets), 0);
}

TEST(ArmedGuards, AGuardWithATurnFacesItsTargetBeforeItFires) {
    Range r;
    r.guards->turnSeconds = 0.5f;
    const eng::Vec3 target{10, 1, 0}; // to the first guard's right
    r.guards->Shoot(target, nullptr, 0);
    r.w.step(27); // 0.45 s
    EXPECT_EQ(r.active(r.guards->impacts), 0);
    EXPECT_EQ(r.sounds->PlayCount("shot"), 0);
    r.w.step(4);
    EXPECT_EQ(r.active(r.guards->impacts), 1) << "fired once turned";
    EXPECT_EQ(r.sounds->PlayCount("shot"), 1);
    const eng::SceneObject* guard = r.guards->object()->child(0);
    EXPECT_GT(glm::dot(guard->forward(), eng::Vec3(1, 0, 0)), 0.999f);
}

TEST(ArmedGuards, ANewAttemptCallsBackEveryShotAndDropsThePendingOnes) {
    Range r;
    int hits = 0;
    r.guards->Shoot(
        {0, 1, 30}, [&](const eng::Vec3&) { ++hits; }, 0);
    r.guards->turnSeconds = 0.5f;
    r.guards->Shoot(
        {10, 1, 0}, [&](const eng::Vec3&) { ++hits; }, 1);
    r.guards->Init();
    EXPECT_FALSE(r.guards->AnyShotOut());
    r.w.step(60);
    EXPECT_EQ(hits, 0);
    EXPECT_FALSE(r.guards->AnyShotOut());
}

} // namespace

// The arena: placing the fighters, the nearest-enemy search, the running area, the kill
// counter, the clock, and the one result of a match.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/log_capture.h"
#include "engine/core/random.h"
#include "gameplay/arena/aim_math.h"
#include "gameplay/arena/arena_world.h"

using namespace arena_test;
using eng::Vec3;

namespace {
// Lists the points in child order, so an index into the result names one spawn point for as long
// as the row is left alone.
std::vector<Vec3> spawnPoints(ArenaWorld& a) {
    std::vector<Vec3> out;
    for (size_t i = 0; i < a.spawns->childCount(); ++i)
        out.push_back(a.spawns->child(i)->position());
    return out;
}
} // namespace

TEST(ArenaSpawn, OpponentsTakeDistinctRandomSpawnPoints) {
    // Each seed adds one sequence of spawn indexes, one index per opponent, and equal sequences
    // fall together in the set. Three opponents on three points can stand in 6 orders, so the last
    // check asks for at least 4 of them over 30 seeds.
    std::set<std::vector<int>> orders;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        // The global generator is seeded before the arena places the fighters, so each pass
        // depends on its own seed and not on what ran earlier.
        eng::Random::global().seed(seed);
        ArenaWorld a({.enemies = 3});
        a.arena->Initialize();
        const std::vector<Vec3> points = spawnPoints(a);
        std::vector<int> order;
        for (auto& e : a.arena->enemies) {
            const Vec3 at = e->object()->position();
            // Positions are floats, so the point is found by nearness. The points lie 3 m apart,
            // which leaves at most one match within the tolerance.
            const auto it = std::find_if(points.begin(), points.end(),
                                         [&](const Vec3& p) { return glm::distance(p, at) < 1e-4f; });
            ASSERT_NE(it, points.end());
            order.push_back(static_cast<int>(it - points.begin()));
            EXPECT_NEAR(glm::distance(e->Body()->position(), at), 0, 1e-3f) << "the body stands there too";
        }
        ASSERT_EQ(std::set<int>(order.begin(), order.end()).size(), 3u);
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 3u) << "the draw varies with the seed";
}

struct ShortCase {
    int spawnPoints, enemies;
};

class ArenaShortOfSpawns : public ::testing::TestWithParam<ShortCase> {};

// Each case has fewer points than opponents: with 2 points and 4 opponents, two must stand
// somewhere else. With 0 points there is not even a first one to stand beside.
TEST_P(ArenaShortOfSpawns, ExtraOpponentsStandOnTheNearestFreeSpotsAndItIsLogged) {
    const ShortCase& c = GetParam();
    LogCapture log;
    ArenaWorld a({.enemies = c.enemies, .spawnPoints = c.spawnPoints});
    a.arena->Initialize();
    ASSERT_EQ(a.arena->enemies.size(), static_cast<size_t>(c.enemies));
    EXPECT_TRUE(log.contains("spawn points for"));
    // The player's place goes in first, so the pairwise check also keeps the extra opponents off
    // the player.
    std::vector<Vec3> placed{a.player().object()->position()};
    for (auto& e : a.arena->enemies)
        placed.push_back(e->object()->position());
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_GE(FlatDistance(placed[i], placed[j]), 1.5f - 1e-3f) << i << " and " << j;
    EXPECT_EQ(a.arena->enemiesAlive, c.enemies);
}

INSTANTIATE_TEST_SUITE_P(Arena, ArenaShortOfSpawns,
                         ::testing::Values(ShortCase{2, 4}, ShortCase{1, 3}, ShortCase{0, 2}));

// The points are at x = -3, 0 and 3 with z = 6. From the origin the middle one is 6 m away and the
// outer two about 6.7 m, so the first search and the first kill fall on the middle opponent.
TEST(ArenaSearch, TheNearestLivingOpponentWinsAndTheEarlierOneOnATie) {
    ArenaWorld a({.enemies = 3});
    a.begin();
    auto& e = a.arena->enemies;
    const Vec3 from{0, 0, 0};
    std::vector<Fighter*> byDistance;
    for (auto& f : e)
        byDistance.push_back(f.get());
    std::sort(byDistance.begin(), byDistance.end(), [&](Fighter* x, Fighter* y) {
        return glm::distance(x->Body()->position(), from) < glm::distance(y->Body()->position(), from);
    });
    EXPECT_EQ(a.arena->FindNearbyEnemy(from), byDistance[0]);
    byDistance[0]->Kill({0, 0, 1});
    EXPECT_EQ(a.arena->FindNearbyEnemy(from), byDistance[1]) << "the dead are skipped";
    // The two spawn points at x = -3 and x = 3 are as far from x = 0.
    Fighter* left = nullptr;
    Fighter* right = nullptr;
    for (auto& f : e) {
        const float x = f->object()->position().x;
        if (x < -1) left = f.get();
        if (x > 1) right = f.get();
    }
    if (left->alive() && right->alive()) {
        // The order of the arena's own list settles a tie, so this loop takes whichever of the two
        // comes first there.
        const Fighter* earlier = nullptr;
        for (auto& f : e)
            if (f.get() == left || f.get() == right) {
                earlier = f.get();
                break;
            }
        // From (0, 0, 6) both outer opponents are 3 m away; the middle one, nearer still, is dead
        // by now.
        EXPECT_EQ(a.arena->FindNearbyEnemy({0, 0, 6}), earlier);
    }
    for (auto& f : e)
        f->Kill({0, 0, 1});
    EXPECT_EQ(a.arena->FindNearbyEnemy(from), nullptr);
}

TEST(ArenaSearch, RandomTargetsFillTheRunningAreaOnTheGround) {
    ArenaWorld a;
    // The limits start inside out, so the first sample replaces both.
    Vec3 lo{1e9f}, hi{-1e9f};
    for (int i = 0; i < 2000; ++i) {
        const Vec3 p = a.arena->GetTargetPosition();
        ASSERT_EQ(p.y, 0);
        lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    // The area: 20 m by 16 m around (0, 4), reached to its edges.
    EXPECT_NEAR(lo.x, -10, 0.5f);
    EXPECT_NEAR(hi.x, 10, 0.5f);
    EXPECT_NEAR(lo.z, -4, 0.5f);
    EXPECT_NEAR(hi.z, 12, 0.5f);
    // The checks above accept values half a metre to either side; these hold the samples to the
    // edge itself.
    EXPECT_GE(lo.x, -10);
    EXPECT_LE(hi.z, 12);
}

// --- the match

struct MatchTest : ::testing::Test {
    ArenaWorld a;
    eng::Text* counter = nullptr;
    void SetUp() override {
        eng::SceneObject* o = a.world.scene->create("Kills");
        counter = o->add<eng::Text>();
        // The counter is handed over before begin(), so the arena has it when the match is set up.
        a.arena->enemyKill = counter;
        a.begin();
        // This has to follow begin(), because the constructor adds only templates and the list of
        // enemies is filled by Initialize. The 1000 s outlasts each test, so no new state is
        // drawn.
        a.enemy().botState = BotState::Idle; // out of the way of the rules under test
        a.enemy().nextState = 1000;
    }
};

TEST_F(MatchTest, TheCounterReadsNoneOfOneThenOneOfOneAndTheWinComesOnceASecondLater) {
    a.world.step();
    EXPECT_EQ(counter->text, "0/1");
    a.enemy().Kill({0, 0, 1});
    a.world.step();
    EXPECT_EQ(counter->text, "1/1");
    EXPECT_EQ(a.mode->phase, Quorrel::ModeGameState::End) << "play ends at once";
    // 54 steps bring no result and 12 more do, which puts the win about one second after the kill.
    a.seconds(0.9f);
    EXPECT_EQ(a.mode->won, 0);
    a.seconds(0.2f);
    EXPECT_EQ(a.mode->won, 1);
    a.player().Kill({0, 0, 1}); // a death after the win changes nothing
    a.seconds(2);
    EXPECT_EQ(a.mode->won, 1);
    EXPECT_EQ(a.mode->lost, 0);
}

TEST_F(MatchTest, ThePlayerExecutedAtFullHealthLosesAndALastKillAfterItGivesNoWin) {
    a.mode->phase = Quorrel::ModeGameState::End; // the clock ran out: the mode ends play
    // With full health to start from, the death can only come from the execution and not from
    // earlier damage.
    ASSERT_FLOAT_EQ(a.player().curHealth, a.player().health);
    a.arena->ExecutePlayer({0, 0, 3});
    EXPECT_FALSE(a.player().alive());
    // This would be the winning kill, but the player fell first and the loss stands.
    a.enemy().Kill({0, 0, 1});
    a.seconds(2);
    EXPECT_EQ(a.mode->won, 0);
    EXPECT_EQ(a.mode->lost, 1);
}

TEST_F(MatchTest, ThePlayersDeathLosesOnceThoughTheOpponentFallsInTheSameMoment) {
    a.player().GotDamage(a.player().health, {0, 0, -1});
    // No step runs between the two deaths, so the order of the calls alone decides the match.
    a.enemy().Kill({0, 0, 1});
    a.seconds(0.9f);
    EXPECT_EQ(a.mode->lost, 0) << "the loss is told a second later";
    a.seconds(1);
    EXPECT_EQ(a.mode->lost, 1);
    EXPECT_EQ(a.mode->won, 0);
    // Two deaths could each end play, yet the mode is told once.
    EXPECT_EQ(a.mode->ended, 1);
}

TEST_F(MatchTest, ARestartReusesTheFightersAndDropsAResultOnItsWay) {
    Fighter* player = &a.player();
    Fighter* enemy = &a.enemy();
    enemy->Kill({0, 0, 1});
    a.seconds(0.5f); // the win is still half a second away
    a.arena->Initialize();
    // Two seconds is well past the half second that was left, so a win still on its way would have
    // arrived.
    a.seconds(2);
    EXPECT_EQ(a.mode->won, 0) << "the restarted match has no result yet";
    EXPECT_EQ(&a.player(), player);
    EXPECT_EQ(&a.enemy(), enemy);
    // The pool still holds one fighter, so the restart brought the old one back instead of
    // building a second.
    EXPECT_EQ(a.arena->enemyPool.size(), 1u);
    EXPECT_TRUE(enemy->alive());
    EXPECT_FLOAT_EQ(enemy->curHealth, enemy->health);
    a.world.step();
    EXPECT_EQ(counter->text, "0/1");
}

// The player stands at the origin, so z is the gap. The expected values fit twice the gap held
// between 10 and 15: 6.5 gives 13, 2 would give 4 and stops at 10, 12 would give 24 and stops at
// 15.
TEST_F(MatchTest, TheCameraPullsBackAsTheDuelSpreads) {
    auto* vcam = a.camera->object()->get<eng::VirtualCamera>();
    auto place = [&](float z) {
        a.enemy().object()->setPosition({0, 0, z});
        a.enemy().character->Init();
        a.world.step();
    };
    place(6.5f);
    EXPECT_NEAR(vcam->cameraDistance, 13, 0.1f);
    place(2);
    EXPECT_FLOAT_EQ(vcam->cameraDistance, 10);
    place(12);
    EXPECT_FLOAT_EQ(vcam->cameraDistance, 15);
}

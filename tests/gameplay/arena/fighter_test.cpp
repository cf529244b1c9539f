// The arena fighter: walking and its pace backwards, aiming and striking, damage and its
// invincibility, the kill, and the computer's duel states.
#include <gtest/gtest.h>

#include <map>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/joystick.h"
#include "gameplay/arena/aim_math.h"
#include "gameplay/arena/arena_world.h"
#include "gameplay/arena/health_bar.h"

using namespace arena_test;
using eng::Vec3;

namespace {
// Reads back what the fighter told its animator, which is how the tests see the walk without
// looking at poses.
float animFloat(Fighter& f, const char* key) {
    return f.character->animator()->getFloat(key);
}
eng::Collider& bodyOf(Fighter& f) {
    return *f.Body()->get<eng::Collider>();
}
} // namespace

// --- walking

struct WalkCase {
    Vec3 stick;      // the facing is +z
    // A stick at rest has pace 0, since there is nothing to share out.
    float pace;      // share of speed the body moves at
    float speedAnim; // "Speed"
};

class Walking : public ::testing::TestWithParam<WalkCase> {};

// The expected path is speed times pace times stick length over one step. At speed 10, half a
// stick backwards gives 10 * 0.6 * 0.5 * 0.02 = 0.06 m.
TEST_P(Walking, MovesAtFullPaceForwardAndSixtyPercentBackwardsWithSpeedNegative) {
    ArenaWorld a;
    a.begin();
    a.enemy().object()->setActive(false); // nobody to strike: the walk is all there is
    Fighter& p = a.player();
    const WalkCase& c = GetParam();
    a.world.step(); // the bodies join the physics world
    eng::Rigidbody* body = p.character->charRigidbody.get();
    const Vec3 before = body->position();
    p.Moving(c.stick);
    // Only the physics is stepped, so no fighter update can replace the velocity that Moving has
    // just set.
    a.world.physics.step(0.02f);
    const Vec3 moved = body->position() - before;
    EXPECT_NEAR(glm::length(moved), p.speed * c.pace * glm::length(c.stick) * 0.02f, 1e-3f);
    // The dot product equals the product of the lengths only when both vectors point the same way.
    // Written like this it also holds for a stick at rest, where normalising would divide by zero.
    EXPECT_NEAR(glm::dot(moved, c.stick), glm::length(moved) * glm::length(c.stick), 1e-4f)
        << "along the stick";
    EXPECT_FLOAT_EQ(animFloat(p, "Speed"), c.speedAnim);
    // The playback rate is a tenth of the signed speed, so it turns negative as well when walking
    // backwards.
    EXPECT_FLOAT_EQ(animFloat(p, "AnimSpeed"), c.speedAnim * 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Arena, Walking,
    ::testing::Values(WalkCase{{0, 0, 1}, 1, 10}, WalkCase{{0, 0, -1}, 0.6f, -10},
                      WalkCase{{0, 0, -0.5f}, 0.6f, -5},
                      // square to the facing is still forward
                      WalkCase{{1, 0, 0}, 1, 10},
                      // just past square is backwards
                      WalkCase{{1, 0, -0.05f}, 0.6f, -10.0f * glm::length(Vec3(1, 0, -0.05f))},
                      WalkCase{{0, 0, 0}, 0, 0}));

// --- damage

struct InvincibilityCase {
    // Selects who refuses a hit that comes too early: the fighter when true, the attacker's weapon
    // when false.
    bool guarded; // the night killing's rule: hits checked in the fighter itself
    float gap;    // s between the two hits
    int hitsTaken;
};

class Invincibility : public ::testing::TestWithParam<InvincibilityCase> {};

TEST_P(Invincibility, ASecondHitWithinHalfASecondTakesNothing) {
    ArenaWorld a;
    a.begin();
    Fighter& enemy = a.enemy();
    enemy.botState = BotState::Idle; // it stands still between the hits
    enemy.nextState = 100;
    const InvincibilityCase& c = GetParam();
    auto* weapon = dynamic_cast<MeleeWeapon*>(a.player().weapon.get());
    // Both routes must obey the same half second. The guarded one calls GotDamage directly because
    // the fighter does the checking, while the other goes through the weapon, which checks before
    // it strikes.
    auto hit = [&] {
        if (c.guarded)
            enemy.GotDamage(1, {0, 0, 1});
        else
            weapon->TriggerEnter(bodyOf(enemy)); // the weapon checks the target's invincibility
    };
    enemy.rules.guardedDamage = c.guarded;
    // At one point of damage per hit, the health lost is the number of hits taken.
    weapon->damage = 1;
    hit();
    a.seconds(c.gap);
    hit();
    EXPECT_FLOAT_EQ(enemy.curHealth, enemy.health - static_cast<float>(c.hitsTaken));
}

// The gaps close in on the half second from both sides: 0.45 s still takes one hit, 0.55 s takes
// two.
INSTANTIATE_TEST_SUITE_P(Arena, Invincibility,
                         ::testing::Values(InvincibilityCase{false, 0, 1}, InvincibilityCase{false, 0.1f, 1},
                                           InvincibilityCase{false, 0.45f, 1},
                                           InvincibilityCase{false, 0.55f, 2}, InvincibilityCase{false, 1, 2},
                                           InvincibilityCase{true, 0.1f, 1},
                                           InvincibilityCase{true, 0.45f, 1},
                                           InvincibilityCase{true, 0.6f, 2}));

TEST(ArenaFighter, AGuardedFighterTakesNoHitOutsidePlayOrOnceDead) {
    ArenaWorld a;
    a.arena->Initialize(); // Ready: not yet in play
    Fighter& enemy = a.enemy();
    enemy.rules.guardedDamage = true;
    enemy.GotDamage(3, {0, 0, 1});
    EXPECT_FLOAT_EQ(enemy.curHealth, enemy.health);
    a.mode->phase = Quorrel::ModeGameState::Play;
    enemy.Kill({0, 0, 1});
    // With the invincibility cleared and play open, death is the one reason left to refuse this
    // hit.
    enemy.curInvincibilityDuration = 0;
    enemy.GotDamage(3, {0, 0, 1});
    EXPECT_FLOAT_EQ(enemy.curHealth, 0);
}

TEST(ArenaFighter, AHitWakesAStandingOpponentWithAFreshState) {
    ArenaWorld a;
    a.begin();
    Fighter& enemy = a.enemy();
    enemy.botState = BotState::Idle;
    // 100 serves as a marker. The longest state drawn lasts 5 s, so a value of 5 or less can only
    // come from a new draw.
    enemy.nextState = 100;
    enemy.GotDamage(1, {0, 0, 1});
    EXPECT_LE(enemy.nextState, 5) << "a new state was drawn";
    enemy.botState = BotState::Attack;
    enemy.nextState = 100;
    // Clears what the first hit left, so that the second case is about the bot's state alone.
    enemy.curInvincibilityDuration = 0;
    enemy.GotDamage(1, {0, 0, 1});
    // No step has run since the marker was set, so an untouched timer still reads exactly 100.
    EXPECT_EQ(enemy.nextState, 100) << "a busy opponent carries on";
}

TEST(ArenaFighter, TheKillLeavesABodyLimpWithBloodAndCountsForTheArena) {
    ArenaWorld a;
    a.begin();
    Fighter& enemy = a.enemy();
    enemy.GotDamage(enemy.health, {0, 0, 3});
    EXPECT_FALSE(enemy.alive());
    EXPECT_EQ(enemy.character->Puppet()->state(), Quorrel::PuppetState::Dead);
    EXPECT_FLOAT_EQ(enemy.curHealth, 0);
    EXPECT_EQ(a.arena->enemiesAlive, 0);
    EXPECT_EQ(a.mode->kills, 1);
    // The pool may also hold sprays that are not in use, so only the active ones are counted.
    int sprays = 0;
    for (auto& b : a.arena->hitBloodPool)
        sprays += b->object()->activeSelf() ? 1 : 0;
    EXPECT_GE(sprays, 1);
    // Checked before any step: the pool of blood must not appear together with the blow, only
    // after the fall.
    EXPECT_FALSE(enemy.deadBlood->activeSelf());
    a.seconds(2.1f);
    EXPECT_TRUE(enemy.deadBlood->activeSelf()) << "the pool spreads once the body has landed";
    a.seconds(1);
    EXPECT_FLOAT_EQ(enemy.healthBar->fill(), 0);
}

TEST(ArenaFighter, AFallenFightersBarAndRingStayOverItsBodyNotWhereTheBlowLanded) {
    // The ragdoll setup brings gravity and a floor, without which the body would not be thrown and
    // come to lie elsewhere.
    ArenaWorld a({.ragdoll = true});
    a.begin();
    Fighter& enemy = a.enemy();
    a.seconds(0.5f); // standing on the floor
    enemy.GotDamage(enemy.health, {0, 0, 3});
    a.seconds(1.5f);
    const Vec3 hips = enemy.character->Puppet()->musclePosition(0);
    // A precondition for the rest: if the puppet lay close to the Body object, the checks below
    // could not tell which of the two the bar and ring follow.
    ASSERT_GT(FlatDistance(hips, enemy.Body()->position()), 0.3f) << "the blow flung the body";
    // Height is left out of the comparison, as the bar belongs over the body and not inside it.
    EXPECT_LT(FlatDistance(hips, enemy.healthBar->object()->position()), 0.05f);
    EXPECT_LT(FlatDistance(hips, enemy.outline->position()), 0.05f);
}

// --- aiming and striking

struct AimTest : ::testing::Test {
    ArenaWorld a;
    eng::Joystick* stick = nullptr;
    void SetUp() override {
        eng::SceneObject* o = a.world.scene->create("Stick");
        stick = o->add<eng::Joystick>();
        stick->setExternal(0, 0);
        // The stick is handed over before begin(), so it is in place when the player is set up.
        a.arena->joystick = stick;
        a.begin();
        Fighter& enemy = a.enemy();
        enemy.botState = BotState::Idle; // stands 4 m off, in reach of the swing rule only
        enemy.nextState = 100;
        // From the player at the origin this is sqrt(9 + 6.76), about 3.97 m, and well off to the
        // side, so the player has to turn to face it.
        enemy.object()->setPosition({3, 0, 2.6f});
        enemy.character->Init();
    }
};

TEST_F(AimTest, WithTheStickReleasedThePlayerStillFacesAndStrikesAnOpponentInRange) {
    Fighter& p = a.player();
    int swings = 0;
    float last = 0;
    for (int frame = 0; frame < 120; ++frame) {
        a.world.step();
        // The cooldown falls between swings and jumps up when one starts, so each rise counts as a
        // swing. The small margin keeps rounding from counting.
        if (p.weapon->timeCooldown > last + 0.01f) ++swings;
        last = p.weapon->timeCooldown;
    }
    const Vec3 toEnemy = SafeNormalize(Flat(a.enemy().Body()->position() - p.Body()->position()));
    // 0.97 allows about 14 degrees between the facing and the opponent.
    EXPECT_GT(glm::dot(p.Body()->forward(), toEnemy), 0.97f) << "it turned to face the opponent";
    EXPECT_GE(swings, 5);
    // 120 frames are 2 s, room for 10 cooldowns of 0.2 s, plus the swing that starts the first of
    // them.
    EXPECT_LE(swings, 11) << "at most one swing every 0.2 s";
    EXPECT_FLOAT_EQ(a.enemy().curHealth, a.enemy().health) << "4 m is out of the swing's reach";
}

TEST_F(AimTest, WalkingStopsWhileASwingIsUnderWayAndTheLookStaysNearTheWalk) {
    Fighter& p = a.player();
    // Three steps are enough for the player to start a swing by itself; the next line makes sure
    // of it.
    a.world.step(3);
    ASSERT_TRUE(p.weapon->attacking());
    const Vec3 before = p.Body()->position();
    stick->setExternal(0, 1);
    // These six steps bring the total to 0.15 s, still inside the shorter swing of 0.4 s, so the
    // full stick must not move the body yet.
    a.world.step(6);
    EXPECT_NEAR(glm::distance(p.Body()->position(), before), 0, 1e-3f);
    EXPECT_FLOAT_EQ(animFloat(p, "Speed"), 0);
    a.enemy().object()->setPosition({20, 0, 40}); // out of reach: the player walks on
    a.enemy().character->Init();
    // The rest of the swing may take about 0.35 s of these 0.67 s. What remains, at a speed of 10,
    // is enough to cover more than 2 m.
    a.world.step(40);
    EXPECT_GT(p.Body()->position().z - before.z, 2);
}

// The parameter turns the active ragdoll on or off, because the volume has to find the body in
// both kinds of world.
class SwingThrough : public ::testing::TestWithParam<bool> {};

TEST_P(SwingThrough, ASwingSweepingAnOpponentsBodyHurtsItOnceThroughThePhysicsVolume) {
    // A single point puts the opponent at x = 0, 1.6 m straight ahead of the player and close
    // enough for the swing.
    ArenaWorld a({.spawnPoints = 1, .enemyZ = 1.6f, .ragdoll = GetParam()});
    eng::SceneObject* o = a.world.scene->create("Stick");
    auto* stick = o->add<eng::Joystick>();
    stick->setExternal(0, 0);
    a.arena->joystick = stick;
    a.begin();
    for (auto& e : a.arena->enemies) {
        e->botState = BotState::Idle;
        e->nextState = 100;
    }
    // The loop ends in the frame where health is first lost, so the steps after it test for a
    // second hit from the same swing.
    Fighter* hurt = nullptr;
    for (int frame = 0; frame < 24 && !hurt; ++frame) { // 0.4 s: within one live volume
        a.world.step();
        for (auto& e : a.arena->enemies)
            if (e->curHealth < e->health) hurt = e.get();
    }
    ASSERT_NE(hurt, nullptr) << "the swing reached the opponent in front";
    EXPECT_FLOAT_EQ(a.player().curHealth, a.player().health) << "the player's own body is not its target";
    hurt->botState = BotState::Idle; // the hit woke it: keep it from striking back
    hurt->nextState = 100;
    // More steps let the volume pass over other parts of the body. The loss must stay at one hit
    // of 4.
    a.world.step(6);
    EXPECT_FLOAT_EQ(hurt->curHealth, hurt->health - 4) << "once, however many of its parts went through";
}

INSTANTIATE_TEST_SUITE_P(Arena, SwingThrough, ::testing::Values(false, true));

TEST_F(AimTest, NoTargetBeyondTheWeaponsRange) {
    a.enemy().object()->setPosition({0, 0, 7});
    a.enemy().character->Init();
    a.world.step(60);
    // A swing would set the cooldown to 0.2 s, so a value at or below zero means none is being
    // waited out.
    EXPECT_LE(a.player().weapon->timeCooldown, 0) << "no swing";
    EXPECT_NEAR(glm::dot(a.player().Body()->forward(), Vec3(0, 0, 1)), 1, 1e-3f);
}

// --- the computer's duel

TEST(ArenaBot, TheStateDrawGivesAttackIdleAndMoveThreeOneAndThreeInSeven) {
    // One bot is enough for all the draws, as SetRandomState can be called again and again without
    // a step in between.
    ArenaWorld a;
    a.begin();
    Fighter& bot = a.enemy();
    std::map<BotState, int> counts;
    constexpr int kSeeds = 7000;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        // A fresh seed for each draw makes the counts the same on every run.
        eng::Random::global().seed(static_cast<uint64_t>(seed));
        bot.SetRandomState();
        ++counts[bot.botState];
        switch (bot.botState) {
        case BotState::Attack:
            ASSERT_GE(bot.nextState, 2);
            ASSERT_LE(bot.nextState, 5);
            break;
        case BotState::Idle:
            ASSERT_GE(bot.nextState, 1);
            ASSERT_LE(bot.nextState, 2);
            break;
        case BotState::Move:
            ASSERT_GE(bot.nextState, 2);
            ASSERT_LE(bot.nextState, 3);
            // The limits are those of the running area that ArenaWorld lays out: 10 m to each side
            // in x, and z from -4 to 12.
            ASSERT_LE(std::abs(bot.targetPosition.x), 10);
            ASSERT_GE(bot.targetPosition.z, -4);
            ASSERT_LE(bot.targetPosition.z, 12);
            ASSERT_EQ(bot.targetPosition.y, 0);
            break;
        case BotState::PickUpWeapon:
            ADD_FAILURE() << "no draw picks up a weapon";
        }
    }
    // 7000 draws should give about 3000, 1000 and 3000. The tolerance of 0.02 is more than three
    // standard deviations for a share of 3/7.
    EXPECT_NEAR(counts[BotState::Attack] / double(kSeeds), 3.0 / 7, 0.02);
    EXPECT_NEAR(counts[BotState::Idle] / double(kSeeds), 1.0 / 7, 0.02);
    EXPECT_NEAR(counts[BotState::Move] / double(kSeeds), 3.0 / 7, 0.02);
}

TEST(ArenaBot, CloseToThePlayerTheChaseSometimesTurnsToAnotherStateInsteadOfAStep) {
    ArenaWorld a;
    a.begin();
    Fighter& bot = a.enemy();
    // Returns how many of 400 chase steps gave way to a new state. The timer is counted and not
    // the state, because a new draw may well be Attack again.
    auto chase = [&](float distance) {
        int stops = 0;
        for (int i = 0; i < 400; ++i) {
            bot.botState = BotState::Attack;
            bot.nextState = 100;
            // The bot goes back to the same distance on each pass, since a step taken would bring
            // it closer and change the odds.
            bot.Body()->setPosition({0, 0, distance});
            bot.MoveToPlayer(0.02f);
            stops += bot.nextState != 100 ? 1 : 0;
        }
        return stops;
    };
    EXPECT_EQ(chase(3), 0) << "beyond 2 m it always steps closer";
    // At 1 m half of the 400 draws, about 200, should give up the step. The standard deviation is
    // 10, so the limits lie six of them away.
    const int stops = chase(1);
    EXPECT_GT(stops, 140) << "at 1 m about half the draws (of 0..2 m) give up the step";
    EXPECT_LT(stops, 260);
}

TEST(ArenaBot, ARunnerPicksANewTargetTheStepItArrivesAndKeepsGoing) {
    ArenaWorld a;
    a.begin();
    Fighter& runner = a.enemy();
    runner.playerType = PlayerType::Runner;
    // Half a metre is close enough to count as arrived, so a single call to Wander has to choose
    // the next target.
    runner.targetPosition = Flat(runner.Body()->position()) + Vec3(0.5f, 0, 0);
    runner.Wander(0.02f);
    EXPECT_GT(FlatDistance(runner.targetPosition, runner.Body()->position()), 0.5f);
    // The speed is read after that same call: the runner goes on at full pace and does not stop
    // for a step.
    EXPECT_FLOAT_EQ(animFloat(runner, "Speed"), runner.speed);
}

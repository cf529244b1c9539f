#pragma once
// One fighter of an arena mode, the player's or a computer-controlled one, wrapping the
// shared avatar (Character). Every physics step it places its health bar and ring, and
// while the match is on it is driven by its type: the player's by the joystick (walk, then
// aim and strike automatically at the nearest enemy in weapon range), a BOT by the duel
// state machine (chase and strike, wander, stand), a Runner by endless wandering. It takes
// damage with a short invincibility, and dies limp and flung with blood.
//
// The three arena modes differ in a few rules (FighterRules); a mode whose fighters move
// or turn in their own way derives from FighterOf<its type> and overrides the steps, the
// others name Fighter itself.
//
// The template (BuildFighterTemplate, fighter_template.h):
//   Fighter       Fighter
//     Avatar      Character (the contestant figure)
//     HealthBar   HealthBar
//     Outline     the ring under the fighter
//     AimPosition the point it aims at
//     DeadBlood   the blood pool (inactive)
#include <optional>
#include <string>
#include <vector>

#include "data/tables/skin_config.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/render/particles.h"
#include "gameplay/arena/arena_types.h"
#include "gameplay/character/character.h"

namespace eng {
class Collider;
class Joystick;
} // namespace eng

namespace Quorrel::Arena {

class ArenaController;
class HealthBar;
class Weapon;

// What the arena modes' fighters do differently.
struct FighterRules {
    bool barAtFixedHeight = false;   // the bar floats at healthOffset.y, not above the body
    bool guardedDamage = false;      // hits are ignored while invincible, outside play or dead
    bool barJumps = false;           // the bar shows a hit at once instead of sliding
    bool bleedsOnHit = true;         // a hit sprays blood (a kill always does)
    bool hidesBarOnDeath = false;    // the bar (and ring) go with the fighter's life
    bool reportsPlayerDeath = true;  // the player's death loses the match
    bool aimsOffBalance = true;      // false: no aiming or striking while off balance
    bool walksOffBalance = false;    // walking goes on off balance once the figure can run
    bool standsWhileStriking = true; // the player stands still while a swing is under way
    bool ragdollBots = true;         // computer-controlled fighters run on the active ragdoll
};

// How a fighter looks this match: its skin (none: the player's own choice for the player,
// the template's for others) and its name tag (the player's reads "YOU").
struct FighterLook {
    std::optional<Data::SkinConfig> skin;
    std::string name;
    int bibNumber = -1;                     // -1: no number
    std::optional<eng::Color> nameTagColor; // unset: the bar's own
};

class Fighter : public eng::Component {
  public:
    static constexpr const char* speedKey = "Speed";
    static constexpr const char* animSpeedKey = "AnimSpeed";
    static constexpr const char* kPlayerTag = "YOU";
    static constexpr float kAimReach = 10;       // m beyond the target the aim point goes
    static constexpr float kAimRate = 17;        // 1/s, how fast the aim point follows
    static constexpr float kLookRate = 10;       // the avatar's turn rate toward a direction
    static constexpr float kLookClamp = 60;      // degrees the look may stray from the walk
    static constexpr float kBackwardPace = 0.6f; // share of speed walking backwards
    static constexpr float kNearEnemyBound = 10'000'000;
    static constexpr float kArriveDistance = 1; // m from a wander target that counts as there
    static constexpr float kPoolDelay = 2;      // s before the blood pool starts to spread
    static constexpr float kPoolSpread = 5;     // s the pool takes to spread

    // --- authored
    PlayerType playerType = PlayerType::Player;
    eng::Ref<Character> character;
    eng::Ref<eng::Joystick> joystick;
    float speed = 10; // m/s
    float animSpeedKeyMultiply = 0.1f;
    eng::Ref<Weapon> weapon; // melee or gun; may be absent
    eng::Ref<eng::SceneObject> aimPosition;
    float health = 10;
    eng::Ref<eng::ParticleSystem> hitBlood; // own hit spray; null: one from the arena's pool
    eng::Ref<eng::SceneObject> deadBlood;   // the pool under a dead fighter
    float invincibilityDuration = 0.5f;     // s after each hit
    eng::Ref<HealthBar> healthBar;
    eng::Ref<eng::SceneObject> outline;
    std::vector<std::string> animWins;
    std::string bodyTag = "Enemy"; // put on the figure and its ragdoll (what weapons look for)
    FighterRules rules;

    // --- state
    eng::Ref<ArenaController> arena;
    float curHealth = 0;
    bool balance = true;
    float moveForward = 1; // +1 walking where the body faces, -1 away
    eng::Vec3 targetPosition{0, 0, 0};
    eng::TweenHandle sequenceAnimWeight; // fades the upper layer back after a swing
    float curInvincibilityDuration = 0;  // s
    BotState botState = BotState::Move;
    float nextState = 0; // s until the next state is drawn

    bool alive() const { return alive_; }
    bool invincibility() const { return curInvincibilityDuration > 0; }
    // The avatar's body: where distances and positions are measured from.
    eng::SceneObject* Body() const;
    // Where the bar and the ring are kept: the body, or once dead the hips of the fallen
    // ragdoll (the body itself stays where the blow landed).
    eng::Vec3 MarkerPosition() const;

    // The fighter a collider belongs to (its figure or a muscle of its ragdoll), or null.
    static Fighter* Of(const eng::Collider& collider);

    std::unique_ptr<eng::Component> clone() const override { return std::make_unique<Fighter>(*this); }
    size_t footprint() const override { return sizeof(Fighter); }

    // --- life
    virtual void Init(eng::Joystick* stick, PlayerType type, const FighterLook& look);
    virtual void GotDamage(float damage, const eng::Vec3& force);
    virtual void Kill(const eng::Vec3& force);
    void SpawnHitEffect(eng::SceneObject* attach);
    void SpawnDeadEffect(eng::SceneObject* attach, const eng::Vec3& direction);
    void ResetBloodEffect();
    virtual void WinAction();
    virtual void Blance() { balance = true; }
    virtual void LoseBlance() { balance = false; }

    // --- motion and attack
    virtual void Moving(const eng::Vec3& direction);
    virtual void AutoAim(const eng::Vec3& moveDirection);
    void Shooting(const eng::Vec3& aim);

    // --- the computer's duel (a mode whose opponents walk or chase their own way overrides
    // the steps; AIProcessing calls them)
    virtual void AIProcessing(float dt);
    virtual void SetRandomState();
    virtual eng::Vec3 MoveToPlayer(float dt);
    virtual eng::Vec3 RandomMove(float dt);
    virtual void HoldOn();
    // A Runner's endless wandering: a new target as soon as one is reached.
    void Wander(float dt);

  protected:
    void onFixedUpdate(float dt) override;

    // The player's step with the stick (x, 0, y): walk, then aim.
    virtual void PlayerStep(const eng::Vec3& stick);
    // A BOT's step during play.
    virtual void BotStep(float dt);
    // Outside play: standing.
    virtual void Rest();
    // The balance behaviour's state followed into balance (Blance / LoseBlance).
    void FollowBalance();
    void SetMoveFloats(float value);
    // Turns toward a ground direction and walks along it at full speed.
    void Walk(const eng::Vec3& direction, float dt);
    // Moves the body by delta this step, kept on the arena's fighting floor.
    void Step(const eng::Vec3& delta);

  private:
    eng::Routine DeadBloodRoutine(eng::Ref<eng::SceneObject> attach);
    void Dress(PlayerType type, const FighterLook& look);
    void TagBody();
    bool Playing() const;

    bool alive_ = false;
};

template <typename T> class FighterOf : public Fighter {
  public:
    std::unique_ptr<eng::Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    size_t footprint() const override { return sizeof(T); }
};

} // namespace Quorrel::Arena

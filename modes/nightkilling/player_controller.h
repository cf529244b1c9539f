#pragma once
// A fighter of the night brawl, the player's or an opponent, on the active ragdoll and
// moved by physics only. The player's body is driven by velocity from the joystick and
// turned by torque toward it (harder the larger the angle), so a quick turn swings what
// it holds. Opponents walk paths of the arena's navigation mesh (a crowd agent the body
// follows) to a free weapon, a random point or the player, and turn on the player by
// torque when they attack. Weapons are props held in the puppet's prop muscle; blows are
// collisions (blow.h) reported by the balance behaviour. In the dark an opponent's bar,
// name tag and ring show only near the player.
//
// The template adds to the arena fighter's (fighter_template.h):
//   Fighter       PlayerController
//     PathAgent   NavAgentComponent, DestinationSetter (following Target)
//     Target      where the agent is sent
#include <string>
#include <vector>

#include "engine/nav/nav_components.h"
#include "engine/render/material.h"
#include "engine/render/point_light.h"
#include "gameplay/arena/fighter.h"
#include "modes/kit/mode_sounds.h"
#include "modes/nightkilling/hand_controller.h"

namespace eng {
class BehaviourPuppet;
class PropMuscle;
class PuppetMaster;
class PuppetProp;
struct MuscleCollision;
} // namespace eng

namespace NightKilling {

class GameController;

using PlayerType = Quorrel::Arena::PlayerType;
using BOTState = Quorrel::Arena::BotState;

class PlayerController : public Quorrel::Arena::FighterOf<PlayerController> {
  public:
    static constexpr float kRevealDistance = 3;     // m: in the dark an opponent shows this near
    static constexpr float kAimDeadAngle = 0.5f;    // degrees: closer than this no torque is added
    static constexpr float kTurnMaxVelocity = 100;  // rad/s while turning
    static constexpr float kAgentLeash = 1.5f;      // m the path agent may lead the body
    static constexpr float kAgentPull = 4;          // 1/s, how fast the body closes on its agent
    static constexpr float kHitSoundLength = 0.35f; // s a hit sound lasts: no other starts over it
    static constexpr float kHitPitchMin = 0.8f, kHitVolumeMin = 0.8f;

    // --- authored (beyond the arena fighter's)
    float rotateSpeed = 100;                // N·m, the base torque of the turning
    std::vector<std::string> hitEffectsSfx; // names in the mode's sound table: being hit
    eng::Ref<eng::DestinationSetter> destinationSetter;
    eng::Ref<eng::NavAgentComponent> pathAgent;
    eng::Ref<eng::SceneObject> target;            // the destination marker the agent follows
    eng::Ref<eng::PointLight> playerLight;        // carried by the fighter; off on opponents
    eng::MaterialPtr enemyOutline, playerOutline; // the ring's material
    eng::Ref<Quorrel::kit::ModeSounds> sounds;
    int grabLayer = -1; // the player's left hand grabs bodies of this layer (-1: no hand)

    // --- state
    eng::Vec3 lastDirection{0, 0, 1};
    float lastTurn = 0; // sign of the last turning torque

    void Init(eng::Joystick* stick, PlayerType type, const Quorrel::Arena::FighterLook& look) override;
    // A collision impulse (N·s) on one of this fighter's muscles.
    void Hit(const eng::MuscleCollision& collision, float impulse);
    void PlayHitSFX();

    void Moving(const eng::Vec3& direction) override;
    void AutoAim(const eng::Vec3& moveDirection) override;
    void Kill(const eng::Vec3& force) override;
    void Blance() override;
    void LoseBlance() override;

    void AIProcessing(float dt) override;
    void SetRandomState() override;
    eng::Vec3 MoveToPlayer(float dt) override;
    eng::Vec3 RandomMove(float dt) override;
    void HoldOn() override;

    void EnableAIPathMoving();
    void DisableAIPathMoving();
    bool pathFollowing() const;

    // --- the puppet
    bool Balanced() const;
    eng::PropMuscle* propHolder() const;
    eng::PuppetProp* currentProp() const;
    eng::PuppetMaster* puppet() const;
    eng::BehaviourPuppet* balanceBehaviour() const;
    HandController* hand() const { return hand_.get(); }
    // Harder to floor: blows unpin the puppet less (N·s of impulse per unit of unpin) and
    // the body may stray further (m) from its pose before it falls.
    void Toughen(float blowResistance, float knockOutDistance);
    // The bar (with the name tag) and the ring under the fighter shown or hidden.
    void ShowMarks(bool show);

  protected:
    void onFixedUpdate(float dt) override;
    void PlayerStep(const eng::Vec3& stick) override;
    void BotStep(float dt) override;
    void Rest() override;

  private:
    GameController* Game() const;
    bool Playing() const;
    void ZeroVelocity();
    void SetSpeedFloats(float speed);
    // The body keeps up with its agent (a crowd agent walks ahead on the mesh).
    void FollowAgent();
    void HoldPose();
    void AttachHand();

    eng::Ref<HandController> hand_;
    float hitSoundUntil_ = -1; // game time the last hit sound ends
    bool holdingPose_ = false;
};

} // namespace NightKilling

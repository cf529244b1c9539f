#pragma once
// One runner of the red light, green light course, the player's or a bot's. It runs by
// itself along +z at its skin's speed; the player holds a touch (or the mouse button) to
// stop it, a bot follows its reaction rule. Stopping is a glide, not a halt: the pace
// eases to zero at `velocity` per second, which is what gets late stoppers shot. It also
// holds the runner's shot, death, victory and revive routines.
//
// The template ("RedLightGreenLight/Runner"):
//   Runner        PlayerController
//     Avatar      Character (the contestant figure, see gameplay/character/character.h)
//     NameTag     WorldLabel: the name over the head; the camera follows it
//     HitBlood    the blood spray (inactive)
//     DeadBlood   the spreading blood pool (inactive)
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "gameplay/character/character.h"
#include "modes/redlight/types.h"

namespace eng {
class Animator;
class Collider;
class Controller;
class WorldLabel;
} // namespace eng

namespace RedLightGreenLight {

class PlayerController : public eng::ComponentOf<PlayerController> {
  public:
    static constexpr const char* kTemplate = "RedLightGreenLight/Runner";
    static constexpr const char* speedKey = "Speed";
    static constexpr const char* idleIndexKey = "IdleIndex";
    static constexpr const char* animSpeedKey = "AnimSpeed";
    static constexpr float kVictoryTurn = 1;     // s to turn back toward the field
    static constexpr float kVictoryWait = 3;     // s from crossing to the win report
    static constexpr float kDeadReport = 1;      // s from an on-screen death to the loss report
    static constexpr float kPoolDelay = 2;       // s before the blood pool starts to spread
    static constexpr float kPoolSpread = 5;      // s the pool takes to reach full size
    static constexpr float kReviveHidden = 0.5f; // s hidden before a revived runner stands
    static constexpr float kRagdollReach = 1.6f; // m between hips at which two figures may touch
    static constexpr float kRagdollHold = 1;     // s on the ragdoll after the last reason for it

    // --- authored
    eng::Ref<eng::Animator> ani;
    std::shared_ptr<const eng::Controller> controller;  // given to ani on Init (null: keep its own)
    float speed = 5;                                    // m/s at full pace; set from the runner's skin
    float velocity = 4;                                 // 1/s, how fast the pace approaches full or zero
    std::vector<eng::Ref<eng::SceneObject>> characters; // the first holds the Character
    eng::Ref<eng::WorldLabel> nameTag;
    uint32_t hitLayer = ~0u; // layers whose contact makes a bump sound ("bump" of the mode's table)
    std::vector<std::string> animWins{"Win_1", "Win_2", "Win_3", "Win_4"};
    eng::Ref<eng::ParticleSystem> hitBlood;
    eng::Ref<eng::SceneObject> deadBlood;
    eng::Ref<eng::MeshRenderer> meshRenderer; // tells whether the runner is on screen
    float animSpeedKeyMultiply = 0.1f;        // speed (m/s) to the animation rate

    // --- state
    float curSpeed = 0; // pace, 0..1
    PlayerState playerState = PlayerState::Ready;
    bool neverDie = false;
    bool smart = true;
    float randomStartTime = 0; // s a bot waits after a green light
    float randomStopTime = 0;  // s a careless bot keeps running into a red light
    bool renewIdleAnim = true;
    bool blance = true;
    float playingSfxHit = 0; // s until the next bump sound

    bool alive() const { return alive_; }
    PlayerType playerType() const { return playerType_; }
    Quorrel::Character* character() const { return character_.get(); }
    bool isVisible() const { return meshRenderer && meshRenderer->isVisible(); }
    // The runner's body (where distances and the finish are measured from).
    eng::SceneObject* body() const;
    float bodyZ() const;

    void Init(PlayerType playerType, const std::string& name, int number);
    void StartMoving() { playerState = PlayerState::Run; }
    void Kill();
    bool IsMoving() const;
    eng::Routine RountineRevive();
    void ReturnToPoolWithNavMesh();
    void Blance() { blance = true; }
    void LoseBlance() { blance = false; }

  protected:
    void onFixedUpdate(float dt) override;

  private:
    void Revive();
    void PickIdle();
    void Move(float dt);
    void HoldOn(float dt);
    bool BotWantsToStop(float dt);
    bool PlayerHolds() const;
    void SetAnim();
    bool WantsRagdoll(float dt);
    void OnBump(const eng::Collider* other); // a collision impulse on the avatar
    eng::Routine Death();
    eng::Routine Victory();

    eng::Ref<Quorrel::Character> character_;
    bool alive_ = false;
    PlayerType playerType_ = PlayerType::AI;
    eng::TweenHandle poolTween_;
    float ragdollHold_ = 0; // s left on the ragdoll
};

} // namespace RedLightGreenLight

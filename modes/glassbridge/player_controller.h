#pragma once
// One contestant on the bridge, the player's or a bot's: a plain animated body (no ragdoll)
// that stands on the start platform, jumps on a ballistic arc at 45 degrees to a panel or
// the far platform, lands, falls through glass that shatters, and dies on the chasm floor.
// A bot picks a side at random among the panels that are still there.
//
// The template ("GlassBridge/Contestant"):
//   Contestant   PlayerController
//     Avatar     Character (the contestant figure; its puppet off, its body moved here)
//     NameTag    WorldLabel with the player's ring
//     HitBlood   the splash where a faller hits the floor (inactive)
//     DeadBlood  the blood pool it leaves there (inactive)
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/particles.h"
#include "engine/ui/world_label.h"
#include "gameplay/character/character.h"
#include "modes/glassbridge/bridge_rules.h"

namespace GlassBridge {

class PlayerController : public eng::ComponentOf<PlayerController> {
  public:
    static constexpr float kGravity = 9.81f;      // m/s²
    static constexpr float kBotRethinkMax = 0.5f; // s a bot may stand before its next jump
    static constexpr float kResumeDelay = 0.6f;   // s a bot waits when play resumes

    // --- authored
    eng::Ref<Quorrel::Character> character;
    eng::Ref<eng::WorldLabel> nameTag;
    eng::Ref<eng::ParticleSystem> hitBlood;
    eng::Ref<eng::SceneObject> deadBlood;

    // --- state
    eng::Vec3 safePosition{0, 0, 0}; // where it last landed on a panel that holds (or its start)
    Land safeLand = Land::Start;
    int safeStep = 0;
    bool enterRevive = false; // a bot pauses once after the player's revive
    int currentStepId = 0;    // the panel it is on or jumping to
    Land land = Land::Start;
    bool isGrounding = false; // something under its feet this step
    bool isJumping = false;   // in a jump
    bool isPlayer = false;
    bool isGrounded = false; // lies on the chasm floor
    bool isJumpUp = false;   // still rising
    bool isMale = true;      // which screams
    bool needUpdateSafeStep = false;
    bool isDelay = false;
    bool isLive = false;
    bool finished = false; // reached the far platform
    int oldStep = 0;
    eng::Vec3 velocity{0, 0, 0}; // m/s while in the air

    // A contestant standing at its start point, alive and idle.
    void ResetAt(const eng::Vec3& position);
    void MakePlayer();
    void MakeBot(const std::string& name);

    bool JumpLeft() { return JumpTo(Side::Left); }
    bool JumpRight() { return JumpTo(Side::Right); }
    // Whether a bot would jump that way (it avoids panels already gone).
    bool CanJump(Side side) const;
    bool inAir() const { return airborne_; }

    // The bot's turn: it jumps on until it dies or finishes.
    eng::Routine CRAIJump();
    // The time-out: dead where it stands (the glass under it is gone by then).
    void Kill();
    // Back at a point, standing, with its lane and index.
    void ReviveAt(const eng::Vec3& position, int step, Land lane);

  protected:
    void onFixedUpdate(float dt) override;
    void onDisable() override;

  private:
    bool JumpTo(Side side);
    bool Jump();
    void PlayIdle(float crossTime);
    void LandOn(int panel, bool farPlatform, float topY);
    void OnDeadTrigger();
    void OnGround();
    void OnFinish();
    void Scream(const char* sound) const;
    eng::SceneObject* body() const { return object(); }

    bool airborne_ = false;
    bool deadTriggered_ = false;
};

} // namespace GlassBridge

#pragma once
// A fighter of the hunt, the player's or a runner. The arena kit's fighter (gameplay/arena)
// with the hunt's rules: the bar floats at a fixed height and shows a hit at once, runners
// are never on the ragdoll (the animated figure alone is moved by position until it dies),
// the gun aims only while the fighter keeps its balance, and only the time-out kills the
// player. A runner's walking body is on the runners' layer, which the gun's ray sees; a
// fallen one leaves it for fallenLayer, so that shots fly past the dead to the living. The player's arms
// and upper body hold the gun toward the aim point (aimRig) until the win pose.
#include "engine/anim/aim_constraint.h"
#include "gameplay/arena/arena_types.h"
#include "gameplay/arena/fighter.h"

namespace MissionShooter {

using PlayerType = Quorrel::Arena::PlayerType;

class PlayerController : public Quorrel::Arena::FighterOf<PlayerController> {
  public:
    static constexpr Quorrel::Arena::FighterRules kRules{.barAtFixedHeight = true,
                                                         .barJumps = true,
                                                         .bleedsOnHit = false,
                                                         .hidesBarOnDeath = true,
                                                         .reportsPlayerDeath = false,
                                                         .aimsOffBalance = false,
                                                         .walksOffBalance = true,
                                                         .standsWhileStriking = false,
                                                         .ragdollBots = false};

    // --- authored
    int bodyLayer = 0;                   // the walking body's physics layer while alive
    int fallenLayer = 0;                 // and once dead (what it still touches)
    eng::Ref<eng::AimConstraint> aimRig; // turns the gun toward aimPosition; may be absent

    void Init(eng::Joystick* stick, PlayerType type, const Quorrel::Arena::FighterLook& look) override;
    void Kill(const eng::Vec3& force) override;
    void WinAction() override;
};

} // namespace MissionShooter

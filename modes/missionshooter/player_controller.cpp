#include "modes/missionshooter/player_controller.h"

#include "engine/physics/rigidbody.h"
#include "gameplay/character/puppet_link.h"

namespace MissionShooter {

void PlayerController::Init(eng::Joystick* stick, PlayerType type, const Quorrel::Arena::FighterLook& look) {
    Fighter::Init(stick, type, look);
    Body()->setLayer(bodyLayer);
    // A runner is a kinematic body moved by position (it pushes, nothing pushes it) and its
    // animation alone, no ragdoll bodies, until the kill makes it limp.
    const bool runner = type == PlayerType::Runner;
    Quorrel::Character* c = character.get();
    if (eng::Rigidbody* body = c ? c->charRigidbody.get() : nullptr) body->setKinematic(runner);
    if (Quorrel::PuppetLink* puppet = c ? c->Puppet() : nullptr; runner && puppet)
        puppet->setMode(Quorrel::PuppetMode::Disabled);
    if (eng::AimConstraint* aim = aimRig.get()) aim->setAiming(true);
}

void PlayerController::Kill(const eng::Vec3& force) {
    if (!alive()) return;
    Fighter::Kill(force);
    Body()->setLayer(fallenLayer);
    if (eng::AimConstraint* aim = aimRig.get()) aim->setAiming(false); // limp, not aiming
}

void PlayerController::WinAction() {
    if (eng::AimConstraint* aim = aimRig.get()) aim->setAiming(false); // the pose takes the arms back
    Fighter::WinAction();
}

} // namespace MissionShooter

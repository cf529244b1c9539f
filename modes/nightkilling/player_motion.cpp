// The night fighter's body under physics: velocity from the stick, torque toward where it
// should face.
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/arena/aim_math.h"
#include "modes/nightkilling/player_controller.h"

namespace NightKilling {

using Quorrel::Arena::AngleDegrees;
using Quorrel::Arena::SafeNormalize;

void PlayerController::PlayerStep(const eng::Vec3& stick) {
    const eng::Vec3 d = SafeNormalize(stick);
    AutoAim(d);
    Moving(d);
}

void PlayerController::Rest() {
    DisableAIPathMoving();
    SetSpeedFloats(0);
}

void PlayerController::SetSpeedFloats(float value) {
    if (Quorrel::Character* c = character.get()) {
        c->SetAnimFloat(speedKey, value);
        c->SetAnimFloat(animSpeedKey, animSpeedKeyMultiply * value);
    }
}

void PlayerController::Moving(const eng::Vec3& direction) {
    const float m = glm::length(direction);
    const eng::Vec3 forward = Body()->forward();
    moveForward = AngleDegrees(forward, direction) > 90 ? -1.0f : 1.0f;
    if (!balance) {
        SetSpeedFloats(0);
        DisableAIPathMoving();
        return;
    }
    Quorrel::Character* c = character.get();
    if (m > 1e-6f) {
        if (c) c->MovingWithRigibodyVelocity(direction * speed);
    } else if (eng::DestinationSetter* setter = destinationSetter.get()) {
        setter->setEnabled(false);
    }
    SetSpeedFloats(speed * m * moveForward);
}

// Turning by torque: the larger the angle to moveDirection, the harder; a reversal of the
// turning sense first stops the spin, so the body does not swing past and back for long.
void PlayerController::AutoAim(const eng::Vec3& moveDirection) {
    if (glm::length(moveDirection) < 1e-6f) return;
    Quorrel::Character* c = character.get();
    eng::Rigidbody* rb = c ? c->charRigidbody.get() : nullptr;
    if (!rb) return;
    const eng::Vec3 f = SafeNormalize(Quorrel::Arena::Flat(rb->object()->forward()));
    const eng::Vec3 d = SafeNormalize(Quorrel::Arena::Flat(moveDirection));
    // Signed angle from d to f about +y: positive when f lies clockwise (seen from above) of d.
    const float s = glm::cross(d, f).y;
    const float turn = s > 0 ? -1.0f : (s < 0 ? 1.0f : 0.0f);
    const float a = AngleDegrees(moveDirection, f);
    lastDirection = moveDirection;
    if (turn * lastTurn < 0) rb->setAngularVelocity({0, 0, 0});
    lastTurn = turn;
    if (std::abs(a) <= kAimDeadAngle) return;
    rb->setMaxAngularVelocity(kTurnMaxVelocity);
    rb->addTorque(eng::kUp * (turn * (a + rotateSpeed)), eng::ForceMode::Force);
}

} // namespace NightKilling

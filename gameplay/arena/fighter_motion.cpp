// The fighter's walking, aiming and striking.
#include "engine/core/engine.h"
#include "gameplay/arena/aim_math.h"
#include "gameplay/arena/arena_controller.h"
#include "gameplay/arena/fighter.h"
#include "gameplay/arena/weapon.h"

namespace Quorrel::Arena {

namespace {
constexpr float kUpperFade = 0.5f; // s the upper body layer takes to come back after a swing

eng::Quat facing(const eng::Vec3& direction) {
    return eng::lookRotation(direction, eng::kUp);
}
} // namespace

void Fighter::Moving(const eng::Vec3& direction) {
    const float magnitude = glm::length(direction);
    // Set before the early return, since AutoAim reads it even when the fighter stands still.
    // Facing +z with the stick at -z is 180 degrees, so the walk counts as backwards.
    moveForward = AngleDegrees(Body()->forward(), direction) > 90 ? -1.0f : 1.0f;
    Character* c = character.get();
    const bool striking = rules.standsWhileStriking && weapon && weapon->attacking();
    // With walksOffBalance neither lost balance nor a swing stops the walk here.
    if (!rules.walksOffBalance && (!balance || striking)) {
        SetMoveFloats(0);
        return;
    }
    if (c && (balance || !rules.walksOffBalance || c->CanRun())) {
        const float pace = moveForward < 0 ? speed * kBackwardPace : speed;
        // At speed 10 and a step of 0.02 s, a full stick moves 0.2 m forwards or 0.12 m backwards.
        Step(direction * pace * engine().time().fixedDeltaTime);
    }
    SetMoveFloats(speed * magnitude * moveForward);
}

void Fighter::AutoAim(const eng::Vec3& moveDirection) {
    Character* c = character.get();
    eng::SceneObject* aim = aimPosition.get();
    if (!c || !aim) return;
    const eng::Vec3 body = Body()->position();
    const ArenaController* a = arena.get();
    const Fighter* target = nullptr;
    // The player aims at what the arena finds near it and a BOT at the living player; a Runner
    // gets no target and just faces its walk.
    if (a && playerType == PlayerType::Player)
        target = a->FindNearbyEnemy(body);
    else if (a && playerType == PlayerType::BOT && a->playerController && a->playerController->alive())
        target = a->playerController.get();
    const bool moving = glm::length(moveDirection) > 1e-6f;
    const bool steady = balance || rules.aimsOffBalance;
    if (target && weapon && steady &&
        glm::distance(target->Body()->position(), body) <= weapon->attackRange) {
        const eng::Vec3 t = target->Body()->position();
        const eng::Vec3 dir = SafeNormalize(t - body);
        const eng::Vec3 from = aim->position();
        // The point lies beyond the target, so it stays well away from the body at close range.
        // From the origin, a target at z 4 puts it at z 14.
        const eng::Vec3 goal{t.x + dir.x * kAimReach, from.y, t.z + dir.z * kAimReach};
        // A 0.02 s step covers 0.34 of the remaining way; the clamp keeps a long step from
        // overshooting.
        aim->setPosition(glm::mix(from, goal, eng::clamp01(engine().time().fixedDeltaTime * kAimRate)));
        Shooting(aim->position());
        const eng::Vec3 aimFlat = Flat(aim->position() - body);
        if (glm::length(aimFlat) < 1e-6f) return; // the aim point sits on the body: no way to face it
        eng::Vec3 look = moving ? ClampVector(moveDirection, aimFlat, kLookClamp) : aimFlat;
        // Walking backwards mirrors the look about the aim line: 30 degrees to its left becomes 30
        // to its right.
        if (moveForward < 0) look = -glm::reflect(SafeNormalize(look), glm::normalize(aimFlat));
        if (glm::length(look) > 1e-6f) c->LookDirection(facing(look), kLookRate);
        return;
    }
    if (moving) c->LookDirection(facing(moveDirection), kLookRate);
    const eng::Vec3 forward = Body()->forward();
    // With no target the point jumps straight ahead of the body, so the next aim sweeps in from
    // there.
    aim->setPosition({body.x + forward.x * kAimReach, aim->position().y, body.z + forward.z * kAimReach});
}

void Fighter::Shooting(const eng::Vec3& aim) {
    Weapon* w = weapon.get();
    // AutoAim calls this on every step in range, so the layer change below must wait for a use
    // that succeeds.
    if (!w || !w->Use(*this, aim) || !w->swingsUpperBody()) return;
    Character* c = character.get();
    if (!c) return;
    eng::TweenManager& tweens = engine().tweens();
    // An earlier fade left running would raise the weight again during the new swing.
    tweens.kill(sequenceAnimWeight);
    c->SetWeightLayer(1, 0);
    eng::Ref<Character> who(c);
    // InExpo holds the weight low for most of the fade, about 0.03 at the halfway point, so the
    // arms return to their hold pose late. The callback holds a checked reference because the
    // avatar may go before the fade ends.
    sequenceAnimWeight = tweens.tweenValue(0.0f, 1.0f, kUpperFade,
                                           [who](float v) {
                                               if (who) who->SetWeightLayer(1, std::abs(v));
                                           },
                                           {.ease = eng::Ease::InExpo, .target = this});
}

void Fighter::Walk(const eng::Vec3& direction, float dt) {
    Character* c = character.get();
    if (!c) return;
    if (glm::length(direction) > 1e-6f) c->LookDirection(facing(direction), kLookRate);
    // Direction is expected at unit length or zero, as its length scales the distance covered.
    Step(direction * speed * dt);
    SetMoveFloats(speed);
}

void Fighter::Step(const eng::Vec3& delta) {
    Character* c = character.get();
    if (!c) return;
    const ArenaController* a = arena.get();
    c->MovingWithRigibody(a ? a->KeepInside(Body()->position(), delta) : delta);
}

} // namespace Quorrel::Arena

#pragma once
// What the avatar asks of the active ragdoll around its figure: mode, life state,
// teleport, kill, the muscles (their target bones, positions, velocities and hits) and
// the balance behaviour's state and collision-impulse listeners. The ragdoll's puppet is
// reached through this so Character reads the same whichever puppet carries the figure.
#include "engine/core/math.h"

namespace eng {
class SceneObject;
}

namespace Quorrel {

enum class PuppetMode : int { Active = 0, Kinematic = 1, Disabled = 2 };
enum class PuppetState : int { Alive = 0, Dead = 1, Frozen = 2 };
enum class BalanceState : int { Balanced = 0, Unpinned = 1, GetUp = 2 };

class PuppetLink {
  public:
    virtual ~PuppetLink() = default;

    virtual PuppetMode mode() const = 0;
    virtual void setMode(PuppetMode mode) = 0;
    virtual PuppetState state() const = 0;
    virtual void setState(PuppetState state) = 0;
    // Moves the animated figure and the ragdoll to position/rotation (world).
    virtual void teleport(const eng::Vec3& position, const eng::Quat& rotation) = 0;
    // Limp: the body falls as it will.
    virtual void kill() = 0;

    virtual int muscleCount() const = 0;
    // The animated bone a muscle follows (null for an index out of range).
    virtual eng::SceneObject* muscleTarget(int muscle) const = 0;
    // The muscle's own object, which carries its body and collider (its contacts are heard
    // there); the animated bone when the puppet has no bodies.
    virtual eng::SceneObject* muscleObject(int muscle) const = 0;
    // The muscle body's position now (world metres).
    virtual eng::Vec3 musclePosition(int muscle) const = 0;
    virtual void clearMuscleVelocities(int muscle) = 0;
    // A blow through the muscle's collision broadcaster: unpin amount, force (N), world point.
    virtual void hitMuscle(int muscle, float unpin, const eng::Vec3& force, const eng::Vec3& point) = 0;

    virtual BalanceState balanceState() const = 0;
    virtual void clearCollisionImpulseListeners() = 0;
};

} // namespace Quorrel

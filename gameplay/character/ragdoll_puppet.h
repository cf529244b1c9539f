#pragma once
// The avatar's link to its active ragdoll: the PuppetMaster and BehaviourPuppet on the
// same figure object, seen through PuppetLink. Put it after both. On creation it keeps
// the ragdoll's muscles from colliding with the figure's own colliders (the root capsule).
#include "engine/core/object.h"
#include "gameplay/character/puppet_link.h"

namespace eng {
class BehaviourPuppet;
class PuppetMaster;
} // namespace eng

namespace Quorrel {

class RagdollPuppet : public eng::ComponentOf<RagdollPuppet>, public PuppetLink {
  public:
    eng::PuppetMaster* master() const;
    eng::BehaviourPuppet* behaviour() const;

    PuppetMode mode() const override;
    void setMode(PuppetMode mode) override;
    PuppetState state() const override;
    void setState(PuppetState state) override;
    void teleport(const eng::Vec3& position, const eng::Quat& rotation) override;
    void kill() override;

    int muscleCount() const override;
    eng::SceneObject* muscleTarget(int muscle) const override;
    eng::SceneObject* muscleObject(int muscle) const override;
    eng::Vec3 musclePosition(int muscle) const override;
    void clearMuscleVelocities(int muscle) override;
    void hitMuscle(int muscle, float unpin, const eng::Vec3& force, const eng::Vec3& point) override;

    BalanceState balanceState() const override;
    void clearCollisionImpulseListeners() override;

  protected:
    // Colliders have their ids once enabled, so the pairs are set apart at the start.
    void onStart() override;
};

} // namespace Quorrel

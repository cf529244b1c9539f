#pragma once
// A puppet for figures without a ragdoll (headless rule tests, previews): the figure just
// plays its animation. It keeps mode and life state, teleports the figure, and takes hits
// the way the balance behaviour would decide them: a blow of unpin 1 or more knocks the
// figure over (Unpinned), it starts getting up after getUpDelay seconds and is balanced
// again getUpTime later. Muscles are the humanoid bones in the ragdoll's order.
#include <vector>

#include "engine/core/object.h"
#include "gameplay/character/puppet_link.h"

namespace Quorrel {

class StandInPuppet : public eng::ComponentOf<StandInPuppet>, public PuppetLink {
  public:
    float getUpDelay = 2.0f; // s lying down before getting up
    float getUpTime = 1.0f;  // s from getting up to balanced

    PuppetMode mode() const override { return mode_; }
    void setMode(PuppetMode m) override { mode_ = m; }
    PuppetState state() const override { return state_; }
    void setState(PuppetState s) override { state_ = s; }
    void teleport(const eng::Vec3& position, const eng::Quat& rotation) override;
    void kill() override { state_ = PuppetState::Dead; }

    int muscleCount() const override;
    eng::SceneObject* muscleTarget(int muscle) const override;
    eng::SceneObject* muscleObject(int muscle) const override;
    eng::Vec3 musclePosition(int muscle) const override;
    void clearMuscleVelocities(int) override {}
    void hitMuscle(int muscle, float unpin, const eng::Vec3& force, const eng::Vec3& point) override;

    BalanceState balanceState() const override { return balance_; }
    void clearCollisionImpulseListeners() override { ++listenerClears_; }

    // --- for tests: what reached the puppet
    struct Hit {
        int muscle;
        float unpin;
        eng::Vec3 force;
        eng::Vec3 point;
    };
    const std::vector<Hit>& hits() const { return hits_; }
    int listenerClears() const { return listenerClears_; }
    void setBalanceState(BalanceState s) { balance_ = s, timer_ = 0; }

  protected:
    void onUpdate(float dt) override;

  private:
    PuppetMode mode_ = PuppetMode::Kinematic;
    PuppetState state_ = PuppetState::Alive;
    BalanceState balance_ = BalanceState::Balanced;
    float timer_ = 0;
    std::vector<Hit> hits_;
    int listenerClears_ = 0;
};

} // namespace Quorrel

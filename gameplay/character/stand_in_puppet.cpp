/*
 * Imitates a puppet without physics: a strong enough hit starts a timer, and onUpdate then steps
 * the balance state through getting up and back to balanced while the puppet is alive. Muscle
 * indices map to bones by a fixed table, so a muscle's target, object and position all come from
 * the animated figure.
 */
#include "gameplay/character/stand_in_puppet.h"

#include <array>
#include <string_view>

#include "engine/anim/skeleton.h"

namespace Quorrel {

namespace {
// The ragdoll's muscle order: the game addresses muscles by index.
constexpr std::array<std::string_view, 14> kMuscleBones = {
    eng::bones::Hips,      eng::bones::UpperLegL, eng::bones::LowerLegL, eng::bones::FootL,
    eng::bones::UpperLegR, eng::bones::LowerLegR, eng::bones::FootR,     eng::bones::Spine,
    eng::bones::Chest,     eng::bones::Head,      eng::bones::UpperArmL, eng::bones::LowerArmL,
    eng::bones::UpperArmR, eng::bones::LowerArmR,
};
} // namespace

void StandInPuppet::teleport(const eng::Vec3& position, const eng::Quat& rotation) {
    object()->setPositionAndRotation(position, rotation);
}

int StandInPuppet::muscleCount() const {
    return static_cast<int>(kMuscleBones.size());
}

eng::SceneObject* StandInPuppet::muscleTarget(int muscle) const {
    if (muscle < 0 || muscle >= muscleCount()) return nullptr;
    const auto* skeleton = object()->get<eng::Skeleton>();
    return skeleton ? skeleton->bone(kMuscleBones[static_cast<size_t>(muscle)])
                    : object()->findDeep(kMuscleBones[static_cast<size_t>(muscle)]);
}

eng::SceneObject* StandInPuppet::muscleObject(int muscle) const {
    return muscleTarget(muscle);
}

eng::Vec3 StandInPuppet::musclePosition(int muscle) const {
    const eng::SceneObject* bone = muscleTarget(muscle);
    return bone ? bone->position() : object()->position();
}

void StandInPuppet::hitMuscle(int muscle, float unpin, const eng::Vec3& force, const eng::Vec3& point) {
    hits_.push_back({muscle, unpin, force, point});
    // Each hit is recorded, but a blow of 0.9 changes no state. A second blow while Unpinned does
    // not restart the wait, whereas one during GetUp knocks the figure down again from zero.
    if (state_ == PuppetState::Alive && unpin >= 1 && balance_ != BalanceState::Unpinned) {
        balance_ = BalanceState::Unpinned;
        timer_ = 0;
    }
}

void StandInPuppet::onUpdate(float dt) {
    // Death freezes the balance state where it stands.
    if (state_ != PuppetState::Alive || balance_ == BalanceState::Balanced) return;
    timer_ += dt;
    // At most one step is taken per update and the overshoot is dropped: with a delay of 2, a dt
    // of 5 only reaches GetUp.
    if (balance_ == BalanceState::Unpinned && timer_ >= getUpDelay) {
        balance_ = BalanceState::GetUp;
        timer_ = 0;
    } else if (balance_ == BalanceState::GetUp && timer_ >= getUpTime) {
        balance_ = BalanceState::Balanced;
    }
}

} // namespace Quorrel

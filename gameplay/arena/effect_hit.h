#pragma once
// One swing variant of a melee weapon: the animator state the swing plays, the particle
// effect that goes with it (placed under attachTo at offset and rotation) and how long the
// attack volume stays active for it.
#include <string>

#include "engine/core/object.h"
#include "engine/render/particles.h"

namespace Quorrel::Arena {

struct EffectHit {
    eng::Ref<eng::SceneObject> attachTo;
    eng::Ref<eng::ParticleSystem> effect;
    std::string animationName;
    eng::Vec3 offset{0, 0, 0};      // m, local under attachTo
    eng::Quat rotation{1, 0, 0, 0}; // local under attachTo
    float attackDuration = 0.5f;    // s the attack volume stays active

    // Puts the effect in place under attachTo and plays it.
    void Play() const;
};

} // namespace Quorrel::Arena

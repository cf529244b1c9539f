/*
 * Moves a swing's particle effect to its place under the parent, switches it on and plays it, or
 * does nothing when there is no effect.
 */
#include "gameplay/arena/effect_hit.h"

namespace Quorrel::Arena {

void EffectHit::Play() const {
    eng::ParticleSystem* fx = effect.get();
    if (!fx) return;
    eng::SceneObject* o = fx->object();
    // With no attachTo the effect stays under its current parent, and offset and rotation apply
    // there.
    if (eng::SceneObject* parent = attachTo.get(); parent && o->parent() != parent)
        o->setParent(parent, false);
    o->setLocalPosition(offset);
    o->setLocalRotation(rotation);
    o->setActive(true);
    fx->play();
}

} // namespace Quorrel::Arena

/*
 * Turns a head's first contact with an object tagged Ground into one blood pool, with isGrounded
 * as the latch.
 */
#include "modes/roulette/header_hit_ground.h"

#include "engine/physics/collider.h"

namespace RussianRoulette {

void HeaderHitGround::onCollisionEnter(const eng::Collision& c) {
    if (isGrounded || !c.collider || !c.collider->object()->compareTag("Ground")) return;
    // Set before the template check, so a landing with no pool still counts.
    isGrounded = true;
    eng::SceneObject* pool = fxTemplate.get();
    if (!pool) return;
    const eng::Vec3 head = object()->position();
    const float ground = c.contactCount > 0 ? c.contacts[0].point.y : 0.0f;
    pool->setPosition({head.x, ground + 0.01f, head.z});
    // Off first, so a pool left on is enabled afresh.
    pool->setActive(false);
    pool->setActive(true); // BloodPool spreads it from nothing
    ++pools;
}

} // namespace RussianRoulette

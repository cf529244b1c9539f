#pragma once
// Contact and trigger callbacks. A component that also derives from PhysicsListener hears
// about its object's colliders (and, on a body's object, about every collider of the body).
// Callbacks come after the physics step, from a snapshot: they may move, disable or
// destroy anything, physics components included.
#include "engine/physics/physics_types.h"

namespace eng {

class ConfigurableJoint;

class PhysicsListener {
  public:
    virtual ~PhysicsListener() = default;
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionStay(const Collision& /*collision*/) {}
    virtual void onCollisionExit(const Collision& /*collision*/) {}
    // The joint on this object broke; it is removed from the world and destroyed.
    virtual void onJointBreak(ConfigurableJoint& /*joint*/, float /*force*/) {}
};

} // namespace eng

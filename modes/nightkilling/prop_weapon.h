#pragma once
// The prop weapons the arena is strewn with. Each is a loose rigid body with a PuppetProp
// (the active ragdoll's melee prop: a fighter's prop muscle holds it) and a trigger
// around it (GrabbedObject) that hands it to the first balanced, empty-handed fighter
// touching it. It is tagged "Weapon" only while a fighter holds it: a bat lying on the
// floor that a foot kicks is not a blow.
//
//   Bat           Rigidbody, colliders, PuppetProp, PropWeapon (layer kPropLayer)
//     PickUp      trigger, GrabbedObject
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/ragdoll/ragdoll.h"

namespace NightKilling {

class PlayerController;

inline constexpr const char* kLoosePropTag = "Prop";

class PropWeapon : public eng::ComponentOf<PropWeapon> {
  public:
    eng::Ref<eng::Rigidbody> propRigidbody;
    eng::Vec3 startPosition{0, 0, 0}; // recorded at the first enabling (zero until then)
    eng::Quat startQuaternion{1, 0, 0, 0};
    eng::Ref<eng::PuppetProp> meleeProp;

    bool pickedUp() const { return meleeProp && meleeProp->isPickedUp(); }
    // Back at the recorded place and still.
    void ResetProp();

  protected:
    void onEnable() override;
    void onFixedUpdate(float dt) override;

  private:
    void Fetch();
    bool recorded_ = false;
};

class GrabbedObject : public eng::ComponentOf<GrabbedObject>, public eng::PhysicsListener {
  public:
    eng::Ref<eng::PuppetProp> prop;
    eng::LayerMask characterLayers = 0; // layers of the fighters' colliders that pick up
    eng::Ref<PlayerController> player;  // the last fighter that touched it

    void onTriggerEnter(eng::Collider& other) override;
};

} // namespace NightKilling

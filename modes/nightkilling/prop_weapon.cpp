/*
 * Remembers where a prop first stood so it can be put back, tags it by whether it is held, and
 * gives a free prop to a standing fighter who enters its trigger. PlayerController::Hit reads that
 * tag to know a weapon.
 */
#include "modes/nightkilling/prop_weapon.h"

#include "modes/nightkilling/blow.h"
#include "modes/nightkilling/player_controller.h"

namespace NightKilling {

void PropWeapon::Fetch() {
    if (!meleeProp) meleeProp = object()->get<eng::PuppetProp>();
    if (!propRigidbody) propRigidbody = object()->get<eng::Rigidbody>();
}

void PropWeapon::onEnable() {
    Fetch();
    if (recorded_) return;
    recorded_ = true; // the first placement is remembered for good
    startPosition = object()->position();
    startQuaternion = object()->rotation();
}

void PropWeapon::ResetProp() {
    Fetch();
    // Cleared before the move, or the prop would carry its old motion away from the start pose.
    if (eng::Rigidbody* rb = propRigidbody.get()) {
        rb->setVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
    }
    object()->setPositionAndRotation(startPosition, startQuaternion);
}

void PropWeapon::onFixedUpdate(float) {
    const char* tag = pickedUp() ? kWeaponTag : kLoosePropTag;
    if (object()->tag() != tag) object()->setTag(tag);
}

void GrabbedObject::onTriggerEnter(eng::Collider& other) {
    eng::PuppetProp* p = prop.get();
    if (!p || p->isPickedUp()) return;
    if (!(characterLayers & eng::layerBit(other.object()->layer()))) return;
    auto* fighter = dynamic_cast<PlayerController*>(Quorrel::Arena::Fighter::Of(other));
    if (!fighter) return;
    player = fighter;
    if (!fighter->alive() || !fighter->Balanced()) return; // a corpse picks nothing up
    eng::PropMuscle* hand = fighter->propHolder();
    // One prop at a time: a fighter whose hand is full leaves this one free.
    if (!hand || hand->currentProp()) return;
    hand->setCurrentProp(p);
}

} // namespace NightKilling

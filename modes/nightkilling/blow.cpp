/*
 * Judges a contact by early returns, so a blow can be felt yet cost no health.
 */
#include "modes/nightkilling/blow.h"

#include <algorithm>

namespace NightKilling {

float BlowDamage(float impulse) {
    if (impulse < kMinBlowImpulse) return 0;
    // An impulse of 4 takes 2 health; from 6 up it is 3.
    return std::min(impulse * kBlowDamagePerImpulse, kMaxBlowDamage);
}

BlowOutcome JudgeBlow(const BlowContact& c) {
    BlowOutcome out;
    if (c.impulse < kMinBlowImpulse) return out;
    out.felt = true;
    if (c.onHeldProp && !c.otherMoves) return out;
    if (!c.otherIsWeapon) return out;
    out.damage = BlowDamage(c.impulse);
    return out;
}

} // namespace NightKilling

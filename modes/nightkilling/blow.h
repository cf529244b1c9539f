#pragma once
// A blow in the night brawl: what one collision impulse on a fighter's ragdoll does. Only
// an object tagged "Weapon" hurts, by the impulse it lands, up to a cap; a knock on the
// fighter's own held weapon hurts only when something moving struck it (a wall or the
// floor does not); any impact worth feeling lets the player's fighter cry out.
namespace NightKilling {

inline constexpr const char* kWeaponTag = "Weapon";
inline constexpr float kMinBlowImpulse = 1;          // N·s: softer contacts are nothing
inline constexpr float kBlowDamagePerImpulse = 0.5f; // health per N·s
inline constexpr float kMaxBlowDamage = 3;           // health, the hardest blow

struct BlowContact {
    float impulse = 0;          // N·s of the contact this step
    bool onHeldProp = false;    // the struck part is the fighter's own held weapon
    bool otherMoves = false;    // the other collider rides a non-kinematic body
    bool otherIsWeapon = false; // the other object carries the "Weapon" tag
};

struct BlowOutcome {
    bool felt = false; // hard enough for the player's hit sound
    float damage = 0;  // health lost (0: no blow)
};

// The health an impulse takes: 0 below kMinBlowImpulse, else half of it up to the cap.
float BlowDamage(float impulse);
BlowOutcome JudgeBlow(const BlowContact& contact);

} // namespace NightKilling

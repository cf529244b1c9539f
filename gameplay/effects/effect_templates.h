#pragma once
// Registers the shared effect templates with eng::Resources: the bullet (a short bright
// tracer with a MissleController), the bullet impact (dust burst and a BulletImpact
// sound), the blood spray, the spreading blood pool and a gun's muzzle flash (a burst
// along its local up when played). The pooled ones switch themselves off when done.
namespace Quorrel {

namespace effects {
inline constexpr const char* Bullet = "Effects/Bullet";
inline constexpr const char* BulletImpact = "Effects/BulletImpact";
inline constexpr const char* BloodSpray = "Effects/BloodSpray";
inline constexpr const char* BloodPool = "Effects/BloodPool";
inline constexpr const char* MuzzleFlash = "Effects/MuzzleFlash";
} // namespace effects

void registerEffectTemplates();

} // namespace Quorrel

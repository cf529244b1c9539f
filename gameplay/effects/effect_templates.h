#pragma once
// Registers the shared effect templates with eng::Resources: the bullet (a short bright
// tracer with a MissleController), the bullet impact (dust burst and a BulletImpact
// sound), the blood spray and the spreading blood pool. The pooled ones switch
// themselves off when done.
namespace Quorrel {

namespace effects {
inline constexpr const char* Bullet = "Effects/Bullet";
inline constexpr const char* BulletImpact = "Effects/BulletImpact";
inline constexpr const char* BloodSpray = "Effects/BloodSpray";
inline constexpr const char* BloodPool = "Effects/BloodPool";
} // namespace effects

void registerEffectTemplates();

} // namespace Quorrel

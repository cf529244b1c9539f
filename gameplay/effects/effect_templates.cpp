/*
 * Builds four ready-made scene objects in code and registers their builder functions under the
 * effects:: names. Each builder makes a new object, adds its components, sets their numbers and
 * hands ownership to its caller. The bullet and its impact leave here inactive, to be placed first
 * and switched on afterwards; the two blood effects leave active. The particle effects carry an
 * AutoDeactivate whose delay must outlast their longest particle.
 */
#include "gameplay/effects/effect_templates.h"

#include "engine/audio/audio_source.h"
#include "engine/core/resources.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "gameplay/effects/blood.h"
#include "gameplay/effects/bullet_impact.h"
#include "gameplay/effects/missle_controller.h"

namespace Quorrel {

namespace {
using eng::Color;

// Authored numbers of the effects.
constexpr float kTracerLength = 0.6f, kTracerRadius = 0.035f; // m
const Color kTracer = Color::rgb(0xffe27a);
const Color kBloodBright = Color::rgb(0xd21f2a);
const Color kBloodDark = Color::rgb(0x5c0a10);
// As deep as the spray's end but brighter: darker still, a red pool reads brown on the
// sand and the asphalt.
const Color kBloodPool = Color::rgb(0x8a0a16);
const Color kDust = Color::rgb(0xe6d7b0);

std::unique_ptr<eng::SceneObject> bullet() {
    auto o = std::make_unique<eng::SceneObject>("Bullet");
    o->add<MissleController>();
    // Along +z, the way the bullet looks.
    eng::SceneObject* tracer = o->createChild("Tracer");
    // The capsule's long axis is y, so a quarter turn about x lays it along z. The turn sits on
    // the child, which leaves the root's own rotation free for FlyTo's lookAt.
    tracer->setLocalEuler({90, 0, 0});
    auto* r = tracer->add<eng::MeshRenderer>(eng::meshes::capsule(kTracerRadius, kTracerLength, 6, 2),
                                             eng::makeMaterial(kTracer, false));
    r->material->emissive = kTracer;
    o->setActive(false);
    return o;
}

std::unique_ptr<eng::SceneObject> bulletImpact() {
    auto o = std::make_unique<eng::SceneObject>("BulletImpact");
    o->add<eng::AudioSource>();
    o->add<BulletImpact>();
    auto* p = o->add<eng::ParticleSystem>();
    p->loop = false;
    p->burst = 14;
    p->maxParticles = 24;
    p->lifetimeMin = 0.25f, p->lifetimeMax = 0.45f;
    p->speedMin = 1.5f, p->speedMax = 3.5f;
    p->spreadAngle = 55;
    p->gravityScale = 0.6f;
    p->startColor = kDust;
    // The same colour with alpha 0, so the dust thins out without changing hue.
    p->endColor = Color{kDust.r, kDust.g, kDust.b, 0};
    p->startSize = 0.12f, p->endSize = 0.04f;
    // Leaves 0.15 s beyond the longest lifetime of 0.45 s; a delay shorter than that lifetime
    // would cut off dust still in the air.
    o->add<AutoDeactivate>()->seconds = 0.6f;
    o->setActive(false);
    return o;
}

std::unique_ptr<eng::SceneObject> bloodSpray() {
    auto o = std::make_unique<eng::SceneObject>("BloodSpray");
    auto* p = o->add<eng::ParticleSystem>();
    p->loop = false;
    p->burst = 26;
    p->maxParticles = 32;
    p->lifetimeMin = 0.35f, p->lifetimeMax = 0.7f;
    p->speedMin = 1.5f, p->speedMax = 3.8f;
    p->spreadAngle = 35;
    p->gravityScale = 1;
    p->startColor = kBloodBright;
    p->endColor = Color{kBloodDark.r, kBloodDark.g, kBloodDark.b, 0};
    p->startSize = 0.1f, p->endSize = 0.04f;
    // 0.8 s against a longest lifetime of 0.7 s: raise both together.
    o->add<AutoDeactivate>()->seconds = 0.8f;
    return o;
}

std::unique_ptr<eng::SceneObject> bloodPool() {
    auto o = std::make_unique<eng::SceneObject>("BloodPool");
    // A unit-diameter disc, scaled by BloodPool as it spreads.
    auto* r =
        o->add<eng::MeshRenderer>(eng::meshes::cylinder(0.5f, 0.01f, 18), eng::makeMaterial(kBloodPool));
    r->castShadow = false;
    o->add<BloodPool>();
    return o;
}
} // namespace

void registerEffectTemplates() {
    eng::Resources& res = eng::Resources::global();
    res.addTemplate(effects::Bullet, bullet);
    res.addTemplate(effects::BulletImpact, bulletImpact);
    res.addTemplate(effects::BloodSpray, bloodSpray);
    res.addTemplate(effects::BloodPool, bloodPool);
}

} // namespace Quorrel

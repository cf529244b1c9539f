/*
 * Runs a guard's shot from the turn to the hit, and builds the figures that fire it. Shoot picks a
 * gun and turns its figure, then fire launches a pooled bullet, shows the effects and schedules
 * the hit callback. Turns and hits are tweens targeted at this object, which lets Init cancel them
 * all with one call. BuildArmedGuards leaves guns empty, so Init has to run before the first Shoot
 * to find them.
 */
#include "modes/kit/armed_guards.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/tween.h"
#include "engine/render/particles.h"
#include "gameplay/effects/effect_templates.h"
#include "gameplay/effects/impact.h"
#include "modes/kit/stage.h"

namespace Quorrel::kit {

namespace {

// An inactive object counts as free. When all are in use the pool grows by one, so kPoolSize is a
// starting size and not a limit. The item comes back inactive; null means no template, or a
// template without a T.
template <typename T>
T* freeOf(std::vector<eng::Ref<T>>& pool, const eng::SceneObject* tmpl, eng::Scene& scene) {
    for (auto& item : pool)
        if (item && !item->object()->activeSelf()) return item.get();
    if (!tmpl) return nullptr;
    eng::SceneObject* o = scene.instantiate(*tmpl);
    o->setActive(false);
    T* t = o->get<T>();
    if (t) pool.push_back(t);
    return t;
}

template <typename T>
void fill(std::vector<eng::Ref<T>>& pool, const eng::SceneObject* tmpl, eng::Scene& scene) {
    // A pool that already holds items is left alone, so later calls of Init reuse them.
    if (!pool.empty() || !tmpl) return;
    for (int i = 0; i < ArmedGuards::kPoolSize; ++i) {
        eng::SceneObject* o = scene.instantiate(*tmpl);
        o->setActive(false);
        if (T* t = o->get<T>()) pool.push_back(t);
    }
}

// The guard's look (m, colours).
const eng::Color kPink = eng::Color::rgb(0xff5fa8);
const eng::Color kMask = eng::Color::rgb(0x121212);
const eng::Color kSymbol = eng::Color::rgb(0xffffff);
const eng::Color kRifle = eng::Color::rgb(0x2a2a2e);
const eng::Color kFlash = eng::Color::rgb(0xfff1a0);
constexpr float kGuardScale = 1.3f;

} // namespace

void ArmedGuards::Init() {
    if (guns.empty()) {
        std::vector<GunController*> found;
        // Searches inactive children too, so a hidden guard's gun is also found.
        object()->getAllInChildren(found, true);
        for (GunController* g : found)
            guns.push_back(g);
    }
    eng::TweenManager& tweens = engine().tweens();
    // Drops turns in progress and hits not yet delivered; otherwise a shot of the last attempt
    // could call its onHit in the new one.
    tweens.killAll(this);
    for (auto& b : bullets)
        if (b) tweens.killAll(b->object()), b->object()->setActive(false);
    for (auto& i : impacts)
        if (i) tweens.killAll(i->object()), i->object()->setActive(false);
    eng::Resources& res = eng::Resources::global();
    if (!templateBullet) templateBullet = res.loadTemplate(effects::Bullet);
    if (!templateImpact) templateImpact = res.loadTemplate(effects::BulletImpact);
    eng::Scene& scene = *object()->scene();
    fill(impacts, templateImpact, scene);
    fill(bullets, templateBullet, scene);
}

// Climbs from the muzzle to the direct child of this object, here Muzzle to Rifle to Guard, so
// that the whole figure turns and not just the gun.
eng::SceneObject* ArmedGuards::guardOf(const GunController& gun) const {
    eng::SceneObject* o = gun.object();
    while (o->parent() && o->parent() != object())
        o = o->parent();
    return o;
}

void ArmedGuards::Shoot(const eng::Vec3& target, std::function<void(const eng::Vec3&)> onHit, int guard) {
    if (guns.empty()) {
        eng::log::warn("'{}' has no guard to shoot", object()->name());
        return;
    }
    const int count = static_cast<int>(guns.size());
    // An index outside the list also falls back to a random guard, not only -1.
    const int index = guard >= 0 && guard < count ? guard : eng::Random::global().range(0, count);
    GunController* gun = guns[static_cast<size_t>(index)].get();
    if (!gun) return;
    eng::SceneObject* figure = guardOf(*gun);
    const eng::Vec3 at = figure->position();
    // The height is dropped so that the guard turns about the vertical and does not tilt. A target
    // straight above or below leaves a zero vector, which cannot be normalised, so the guard then
    // fires without turning.
    const eng::Vec3 flat{target.x - at.x, 0, target.z - at.z};
    if (turnSeconds <= 0 || glm::length(flat) < 1e-4f) {
        fire(*gun, target, std::move(onHit));
        return;
    }
    eng::Ref<ArmedGuards> self = this;
    eng::Ref<GunController> gunRef = gun;
    eng::Ref<eng::SceneObject> figureRef = figure;
    // The target point is fixed when Shoot is called; a contestant who moves during the turn is
    // not followed. The callbacks hold references, since the guard or its gun may be gone before
    // the turn ends.
    engine().tweens().to(
        [figureRef] { return figureRef ? figureRef->rotation() : eng::Quat(1, 0, 0, 0); },
        [figureRef](const eng::Quat& q) {
            if (figureRef) figureRef->setRotation(q);
        },
        eng::lookRotation(glm::normalize(flat), eng::kUp),
        {.duration = turnSeconds, .target = this, .onComplete = [self, gunRef, target, onHit] {
             if (self && gunRef) self->fire(*gunRef, target, onHit);
         }});
}

void ArmedGuards::fire(GunController& gun, const eng::Vec3& target,
                       std::function<void(const eng::Vec3&)> onHit) {
    eng::Scene& scene = *object()->scene();
    if (!shootState.empty())
        if (auto* animator = guardOf(gun)->getInChildren<eng::Animator>(true))
            animator->play(shootState, 0, 0);
    // Read here and not in Shoot, because the turn has moved the muzzle.
    const eng::Vec3 muzzle = gun.object()->position();
    if (MissleController* bullet = freeOf(bullets, templateBullet, scene)) gun.Shoot(*bullet, target);
    if (ModeSounds* s = sounds.get()) s->PlayAt(shotSound, muzzle);
    // The loudest moment of a mode is felt too: a jolt of the view and a pale muzzle flash.
    Quorrel::Impact::Shake(engine(), {.strength = 0.8f});
    Quorrel::Impact::Flash(engine(), {1, 0.96f, 0.86f, 0.4f}, 0.12f);
    if (BulletImpact* impact = freeOf(impacts, templateImpact, scene)) {
        eng::SceneObject* o = impact->object();
        o->setPosition(target);
        // Has to follow setPosition, since the facing is worked out from where the impact stands.
        o->lookAt(muzzle);
        o->setActive(true);
    }
    if (!onHit) return;
    const float distance = glm::distance(target, muzzle);
    // A unit vector; a target right at the muzzle has no direction, so +z stands in and avoids a
    // division by zero.
    const eng::Vec3 direction = distance > 1e-4f ? (target - muzzle) / distance : eng::Vec3(0, 0, 1);
    // The delay is the flight time, distance over speed, and not an event of the bullet itself:
    // onHit arrives even when no bullet could be had from the pool.
    engine().tweens().delayedCall(
        distance / GunController::kBulletSpeed, [onHit, direction] { onHit(direction); }, false, this);
}

// A guard still turning does not count, as its bullet and impact come out only in fire.
bool ArmedGuards::AnyShotOut() const {
    for (const auto& b : bullets)
        if (b && b->object()->activeSelf()) return true;
    for (const auto& i : impacts)
        if (i && i->object()->activeSelf()) return true;
    return false;
}

ArmedGuards* BuildArmedGuards(eng::Scene& s, std::span<const GuardSpot> spots) {
    eng::SceneObject* root = s.create("Guards");
    const eng::MeshPtr body = eng::meshes::capsule(0.38f, 1.5f, 12, 3);
    const eng::MeshPtr head = eng::meshes::sphere(0.3f, 12, 8);
    const eng::MeshPtr leg = eng::meshes::box({0.2f, 0.7f, 0.22f});
    const eng::MeshPtr rifle = eng::meshes::box({0.09f, 0.12f, 1.1f});
    const eng::MeshPtr symbol = eng::meshes::cylinder(0.11f, 0.02f, 10);
    int n = 0;
    for (const GuardSpot& spot : spots) {
        eng::SceneObject* guard = s.create("Guard", root);
        guard->setPosition(spot.position);
        const eng::Vec3 look = spot.facing - spot.position;
        const eng::Vec3 flat{look.x, 0, look.z};
        // A spot that faces straight up, down or at itself keeps the default rotation.
        if (glm::length(flat) > 1e-4f) guard->setRotation(eng::lookRotation(glm::normalize(flat), eng::kUp));
        guard->setLocalScale(eng::Vec3(kGuardScale));
        Solid(s, guard, "Body", body, kPink, {0, 1.25f, 0}, {}, {1, 1, 1}, true);
        for (float side : {-1.0f, 1.0f})
            Solid(s, guard, "Leg", leg, kPink, {side * 0.16f, 0.35f, 0});
        Solid(s, guard, "Mask", head, kMask, {0, 2.2f, 0});
        // The disc is tipped 90 degrees so its flat side faces forward, and at 0.29 it sits at the
        // front of the mask's 0.3 radius.
        Solid(s, guard, "Symbol", symbol, kSymbol, {0, 2.22f, 0.29f}, {90, 0, 0});
        eng::SceneObject* gun = Solid(s, guard, "Rifle", rifle, kRifle, {0.28f, 1.35f, 0.35f}, {-8, 0, 0});
        eng::SceneObject* muzzle = s.create("Muzzle" + std::to_string(n++), gun);
        // The rifle is 1.1 long, so its tip is at 0.55 and the muzzle lies just ahead of it, in
        // the guard's unscaled units.
        muzzle->setLocalPosition({0, 0, 0.6f});
        auto* flash = muzzle->add<eng::ParticleSystem>();
        flash->loop = false;
        // Enabling the guard must not set off a flash; the system is handed to the gun as its
        // gunFX below.
        flash->playOnEnable = false;
        flash->burst = 12;
        flash->maxParticles = 16;
        flash->lifetimeMin = 0.05f, flash->lifetimeMax = 0.12f;
        flash->speedMin = 1, flash->speedMax = 3;
        flash->spreadAngle = 40;
        flash->gravityScale = 0;
        flash->startColor = kFlash;
        flash->endColor = eng::Color{kFlash.r, kFlash.g, kFlash.b, 0};
        flash->startSize = 0.35f, flash->endSize = 0.1f;
        muzzle->add<GunController>()->gunFX = flash;
    }
    return root->add<ArmedGuards>();
}

} // namespace Quorrel::kit

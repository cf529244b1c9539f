/*
 * Drives the blood effects with tweens instead of per-frame updates. Spawn places the spray at
 * once and schedules the pool, while the components here start their own tween when enabled and
 * cancel it when disabled, so a reused object starts afresh. Delayed callbacks hold Refs and test
 * them, because the object may be gone by then.
 */
#include "gameplay/effects/blood.h"

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/render/particles.h"
#include "gameplay/character/character.h"
#include "gameplay/effects/effect_templates.h"

namespace Quorrel {

void AutoDeactivate::onEnable() {
    eng::Ref<eng::SceneObject> self(object());
    timer_ = engine().tweens().delayedCall(
        seconds,
        [self] {
            if (self) self->setActive(false);
        },
        false, object());
}

void AutoDeactivate::onDisable() {
    // Otherwise a timer from an earlier use could cut the next one short: with seconds at 1, an
    // object switched off at 0.4 and on again at 0.5 would go dark at 1.0.
    engine().tweens().kill(timer_);
}

void BloodPool::onEnable() {
    eng::SceneObject* o = object();
    // Matches the tween's start value, so a reused disc does not show its old size first. The
    // scale is a diameter: the default radius of 0.75 grows it from 0.02 to 1.5.
    o->setLocalScale({0.02f, 1, 0.02f});
    eng::Ref<eng::SceneObject> self(o);
    const float diameter = radius * 2;
    engine().tweens().tweenValue(0.02f, diameter, spreadTime,
                                 [self](float d) {
                                     if (self) self->setLocalScale({d, 1, d});
                                 },
                                 {.ease = eng::Ease::OutQuad, .target = this});
}

void BloodPool::onDisable() {
    engine().tweens().killAll(this);
}

bool BloodEffects::Spawn(eng::Scene& scene, const Character& character, const eng::Vec3& direction,
                         float groundY, float poolDelay) {
    eng::Resources& res = eng::Resources::global();
    const eng::SceneObject* sprayTmpl = res.loadTemplate(effects::BloodSpray);
    const eng::SceneObject* poolTmpl = res.loadTemplate(effects::BloodPool);
    // Both templates are checked before anything is placed, so false means no effect was made.
    if (!sprayTmpl || !poolTmpl) return false;
    const eng::SceneObject* part = character.GetRandomBodyPart();
    const eng::Vec3 at = part ? part->position() : character.RigidbodyTransform()->position();
    // A near-zero vector cannot be normalized, so it falls back to up.
    const eng::Vec3 up = glm::length(direction) > 1e-4f ? glm::normalize(direction) : eng::kUp;
    // The spray's cone opens around its object's up axis.
    const eng::Quat aim = glm::rotation(eng::kUp, up);
    scene.instantiate(*sprayTmpl, at, aim);

    eng::Ref<eng::SceneObject> body(character.RigidbodyTransform());
    eng::Ref<eng::SceneObject> hips(character.figure() ? character.figure()->findDeep("Hips") : nullptr);
    eng::Scene* where = &scene;
    scene.engine().tweens().delayedCall(poolDelay, [where, poolTmpl, body, hips, groundY] {
        // The position is read when the delay ends, because the body may have moved since the hit.
        const eng::SceneObject* o = hips ? hips.get() : body.get();
        if (!o) return;
        const eng::Vec3 p = o->position();
        where->instantiate(*poolTmpl, {p.x, groundY + 0.012f, p.z}, eng::Quat(1, 0, 0, 0));
    });
    return true;
}

} // namespace Quorrel

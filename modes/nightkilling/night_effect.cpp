/*
 * Keeps one number, darkness_, from 0 for day to 1 for night, and Apply blends the whole look from
 * it. SetDark moves only the target; onUpdate walks darkness_ there, and Snap jumps.
 */
#include "modes/nightkilling/night_effect.h"

#include "engine/core/engine.h"
#include "engine/render/render_world.h"

namespace NightKilling {

namespace {
eng::Color mix(const eng::Color& a, const eng::Color& b, float t) {
    return {eng::lerp(a.r, b.r, t), eng::lerp(a.g, b.g, t), eng::lerp(a.b, b.b, t), eng::lerp(a.a, b.a, t)};
}
} // namespace

void NightEffect::AddLamp(eng::PointLight& lamp) {
    lamps.push_back(&lamp);
    // Recorded before the next line scales it, so the lamp must come in at full intensity. Both
    // lists share an index.
    lampIntensity.push_back(lamp.intensity);
    lamp.intensity = lampIntensity.back() * darkness_;
}

void NightEffect::Snap() {
    darkness_ = target_;
    Apply();
}

void NightEffect::onUpdate(float dt) {
    if (darkness_ == target_) return;
    // With 0.35 s to fade, a 0.07 s step goes a fifth of the way; the floor keeps a fadeSeconds of
    // 0 from dividing by zero.
    darkness_ = eng::moveTowards(darkness_, target_, dt / std::max(fadeSeconds, 1e-3f));
    Apply();
}

void NightEffect::Apply() {
    const float t = darkness_;
    if (eng::RenderWorld* w = eng::RenderWorld::find(engine())) {
        eng::Lighting& l = w->lighting();
        l.ambientSky = mix(day.ambient.sky, night.ambient.sky, t);
        l.ambientGround = mix(day.ambient.ground, night.ambient.ground, t);
    }
    if (eng::DirectionalLight* s = sun.get())
        s->intensity = eng::lerp(day.sunIntensity, night.sunIntensity, t);
    if (eng::Camera* c = camera.get()) c->clearColor = mix(day.sky, night.sky, t);
    if (floodlight) floodlight->color = mix(day.floodlight, night.floodlight, t);
    for (size_t i = 0; i < lamps.size(); ++i)
        if (eng::PointLight* lamp = lamps[i].get()) lamp->intensity = lampIntensity[i] * t;
}

} // namespace NightKilling

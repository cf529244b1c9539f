/*
 * Spawns, ages and moves a system's particles in a pool reserved when the system is enabled.
 * play() fires the burst and, for a looping system, leaves playing set, so that simulate() goes on
 * emitting at rate. Emission ends in spawnOne(), which draws its random numbers from one seeded
 * generator. Colour and size are not stored but worked out from age over lifetime when asked for.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/render_world.h"

namespace eng {

namespace {
Color mix(const Color& a, const Color& b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
} // namespace

void ParticleSystem::onEnable() {
    Runtime& r = run_.value;
    // The capacity reserved here is the pool's hard limit: spawnOne() does not push past it, so
    // raising maxParticles later cannot make the pool grow.
    r.particles.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    if (RenderWorld* w = RenderWorld::find(engine())) w->add(this);
    if (playOnEnable) play();
}

void ParticleSystem::onDisable() {
    if (RenderWorld* w = RenderWorld::find(engine())) w->remove(this);
    run_.value.playing = false;
    run_.value.particles.clear();
}

float ParticleSystem::random01() {
    Runtime& r = run_.value;
    if (!r.seeded) {
        // Seeded once, on first use: playing again carries the sequence on rather than restarting
        // it.
        r.rng = 0x9E3779B97F4A7C15ull * (uint64_t(seed) + 1);
        r.seeded = true;
    }
    // splitmix64: small, fast and good enough for sparks.
    uint64_t z = (r.rng += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // 24 bits fit a float exactly, so the result runs from 0 to just below 1.
    return float(z >> 40) / float(1u << 24);
}

void ParticleSystem::play() {
    run_.value.playing = loop;
    run_.value.emitDebt = 0;
    emit(burst);
}

void ParticleSystem::stop() {
    run_.value.playing = false;
}

void ParticleSystem::clear() {
    run_.value.particles.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i)
        spawnOne();
}

void ParticleSystem::spawnOne() {
    Runtime& r = run_.value;
    // A full pool drops the particle rather than grow in the frame.
    if (int(r.particles.size()) >= maxParticles || r.particles.size() >= r.particles.capacity()) return;
    const SceneObject* o = object();
    const Vec3 up = o ? o->up() : kUp;
    const Vec3 origin = o ? o->position() : Vec3(0);
    // Uniform direction inside the cone around up.
    const float cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    const float cosT = lerp(1.0f, cosMax, random01());
    const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    const float phi = random01() * 6.2831853f;
    // The helper must not be near parallel to up, or the cross product would vanish and could not
    // be normalised.
    const Vec3 helper = std::fabs(up.y) < 0.9f ? kUp : kRight;
    const Vec3 t1 = glm::normalize(glm::cross(up, helper)), t2 = glm::cross(up, t1);
    const Vec3 dir = up * cosT + (t1 * std::cos(phi) + t2 * std::sin(phi)) * sinT;
    Particle p;
    p.position = origin;
    if (emitRadius > 0) {
        const Vec3 jitter{random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1};
        p.position += jitter * emitRadius;
    }
    p.velocity = dir * lerp(speedMin, speedMax, random01());
    p.lifetime = std::max(1e-3f, lerp(lifetimeMin, lifetimeMax, random01()));
    r.particles.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    Runtime& r = run_.value;
    const Vec3 g = gravity * gravityScale;
    for (size_t i = 0; i < r.particles.size();) {
        Particle& p = r.particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so that one is still aged in this
            // same step.
            p = r.particles.back();
            r.particles.pop_back();
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (r.playing && rate > 0) {
        // Fractions carry over: rate 20 and dt 0.125 make 2.5, so 2 are emitted and 0.5 is kept;
        // the next such step makes 3.
        r.emitDebt += rate * dt;
        const int n = int(r.emitDebt);
        r.emitDebt -= float(n);
        emit(n);
    }
}

Color ParticleSystem::colorAt(const Particle& p) const {
    return mix(startColor, endColor, clamp01(p.age / p.lifetime));
}

float ParticleSystem::sizeAt(const Particle& p) const {
    return lerp(startSize, endSize, clamp01(p.age / p.lifetime));
}

} // namespace eng

#pragma once
// Particle systems: bursts and loops of camera-facing soft dots. Simulated by the
// RenderWorld on scaled time after the frame's late updates; the pool is sized once,
// so a running system never allocates.
#include <cstdint>
#include <vector>

#include "engine/render/components.h"

namespace eng {

struct Particle {
    Vec3 position{0, 0, 0}; // world metres
    Vec3 velocity{0, 0, 0}; // metres per second
    float age = 0;          // seconds
    float lifetime = 1;     // seconds
};

class ParticleSystem : public ComponentOf<ParticleSystem> {
  public:
    // --- emission
    bool loop = true; // emit continuously at rate while playing
    float rate = 20;  // particles per second when looping
    int burst = 0;    // particles emitted at once on play()
    bool playOnEnable = true;
    int maxParticles = 256; // pool size (fixed once the system is enabled)
    uint32_t seed = 1;      // local generator seed: runs repeat exactly
    // --- motion
    float lifetimeMin = 0.8f, lifetimeMax = 1.2f; // seconds
    float speedMin = 1, speedMax = 3;             // metres per second
    float spreadAngle = 25;                       // cone half-angle around the object's up, degrees
    Vec3 gravity{0, -9.81f, 0};                   // metres per second squared
    float gravityScale = 0.3f;
    float emitRadius = 0; // metres; spawn inside a sphere this big
    // --- look over life (start -> end)
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float startSize = 0.2f, endSize = 0.05f; // metres

    void play();
    void stop(); // stops emitting; live particles fade out
    void clear();
    void emit(int count);
    bool isPlaying() const { return run_.value.playing; }
    bool isAlive() const { return run_.value.playing || !run_.value.particles.empty(); }

    // Advances dt scaled seconds (the world calls it; tests may too).
    void simulate(float dt);
    const std::vector<Particle>& particles() const { return run_.value.particles; }
    Color colorAt(const Particle& p) const;
    float sizeAt(const Particle& p) const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    float random01();
    void spawnOne();

    struct Runtime {
        std::vector<Particle> particles;
        uint64_t rng = 0;
        float emitDebt = 0;
        bool playing = false;
        bool seeded = false;
    };
    Fresh<Runtime> run_;
};

} // namespace eng

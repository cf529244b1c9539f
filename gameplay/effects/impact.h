#pragma once
// What a big moment does to the screen, for modes to call (a shot, a kill, a slap):
//
//   Impact::Shake(engine, {.strength = 1})  the main camera shakes: a seeded jitter laid
//       over its view that dies away. The camera's own pose is left alone, so it works
//       with any rig; a stronger shake meanwhile takes over, a weaker one is dropped.
//   Impact::Flash(engine, colour, seconds)  the whole screen flashes that colour and
//       fades out, over the scene and the name tags, under the menus.
//   Impact::HitStop(engine, frames)         scaled time stands still for a few frames
//       (eng::Engine::holdScaledTime): the blow lands, then the world goes on.
//
// Shakes and flashes run on real time, so a hit stop does not freeze its own shake. None
// of it changes what the game decides.
#include "engine/core/object.h"

namespace eng {
class Engine;
}

namespace Quorrel::Impact {

struct ShakeDef {
    float strength = 1;                       // 1: a gunshot close by (kPosition and kAngle at its peak)
    float seconds = 0.25f;                    // real seconds until it has died away
    float frequency = 22;                     // cycles per second of the jitter
    static constexpr float kPosition = 0.06f; // metres at strength 1
    static constexpr float kAngle = 1.4f;     // degrees at strength 1
};

void Shake(eng::Engine& engine, const ShakeDef& def = {});
void Flash(eng::Engine& engine, eng::Color color = {1, 1, 1, 0.55f}, float seconds = 0.18f);
void HitStop(eng::Engine& engine, int frames = 4);

// Sits on the main camera while it shakes (made by Shake).
class CameraShaker : public eng::ComponentOf<CameraShaker> {
  public:
    void Play(const ShakeDef& def);
    bool shaking() const { return left_ > 0; }

  protected:
    void onLateUpdate(float dt) override;
    void onDisable() override;

  private:
    ShakeDef def_;
    float left_ = 0;
    double clock_ = 0;
    uint32_t seed_ = 7;
};

// The flash's full-screen layer in the active scene (made by Flash).
class ScreenFlash : public eng::ComponentOf<ScreenFlash> {
  public:
    static constexpr int kSortOrder = -50; // over the name tags (-100), under the menus
    void Play(eng::Color color, float seconds);
    bool flashing() const { return left_ > 0; }

  protected:
    void onUpdate(float dt) override;

  private:
    eng::Color color_{1, 1, 1, 0};
    float seconds_ = 0, left_ = 0;
};

} // namespace Quorrel::Impact

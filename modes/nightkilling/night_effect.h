#pragma once
// The darkness of the dark phases: over a short fade the world's ambient light and the sun
// dim to night, the sky (the camera's clear colour) turns to deep navy, the floodlights go
// out and the lamps of the pool of light come up; back again for the light. The scene's look (kit::SceneLook)
// puts the world's ambient back when the scene goes.
#include <vector>

#include "engine/core/object.h"
#include "engine/render/components.h"
#include "engine/render/point_light.h"
#include "modes/kit/stage.h"

namespace NightKilling {

struct NightLook {
    Quorrel::kit::SceneAmbient ambient;
    float sunIntensity = 0;
    eng::Color sky;        // the camera's clear colour
    eng::Color floodlight; // the floodlights' faces
};

class NightEffect : public eng::ComponentOf<NightEffect> {
  public:
    float fadeSeconds = 0.35f; // s from light to dark or back
    NightLook day, night;
    eng::Ref<eng::DirectionalLight> sun;
    eng::Ref<eng::Camera> camera;
    eng::MaterialPtr floodlight;                  // the material of the floodlights' faces
    std::vector<eng::Ref<eng::PointLight>> lamps; // at their full intensity in the dark
    std::vector<float> lampIntensity;

    void SetDark(bool dark) { target_ = dark ? 1.0f : 0.0f; }
    // At the target now, with no fade (a new attempt).
    void Snap();
    float darkness() const { return darkness_; } // 0 day .. 1 night
    bool dark() const { return target_ > 0.5f; }
    // Adds a lamp that shines in the dark at its present intensity.
    void AddLamp(eng::PointLight& lamp);

  protected:
    void onStart() override { Apply(); }
    void onUpdate(float dt) override;

  private:
    void Apply();
    float darkness_ = 0, target_ = 0;
};

} // namespace NightKilling

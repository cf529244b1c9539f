#pragma once
// The final round's rain: a box of thin falling streaks around its object (which the
// arena keeps over the camera), scrolled down and wrapped every frame, so the rain never
// runs out and costs one draw.
#include "engine/core/object.h"

namespace eng {
class Scene;
}

namespace FinalRound {

class Rain : public eng::ComponentOf<Rain> {
  public:
    float fallSpeed = 14; // m/s
    float height = 9;     // m of one sheet of streaks

  protected:
    void onLateUpdate(float dt) override;

  private:
    float fallen_ = 0; // m the sheets have dropped, within one sheet's height
};

struct RainDef {
    int streaks = 520;          // per sheet
    float halfWidth = 14;       // m around the object on x and z
    float height = 9;           // m
    float streakLength = 0.55f; // m
    float streakWidth = 0.018f; // m
    eng::Color color{0.78f, 0.86f, 1.0f, 0.32f};
    uint64_t seed = 7; // where the streaks stand (the look, not the game's random)
};

// The rain object ("Rain") with its two stacked sheets.
Rain* BuildRain(eng::Scene& scene, const RainDef& def = {});

} // namespace FinalRound

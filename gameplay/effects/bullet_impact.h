#pragma once
// A bullet's impact: each time its object is switched on it plays one of its clips at a
// random volume and pitch (and the impact particles on the same object burst by
// themselves). Pooled: the same object serves impact after impact.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace Quorrel {

class BulletImpact : public eng::ComponentOf<BulletImpact> {
  public:
    eng::Ref<eng::AudioSource> audioSource; // fetched from the same object when unset
    std::vector<eng::ClipRef> sfx;
    float maxVolume = 1;
    float minVolume = 0.6f;
    float maxPitch = 1.15f;
    float minPitch = 0.85f;

  protected:
    void onEnable() override;
};

} // namespace Quorrel

#pragma once
// The fall camera: when the player falls it takes the main camera from the follow camera
// and chases the falling body from above, closing a tenth of a frame's share of the gap
// each frame, always looking down at it.
#include "engine/core/object.h"

namespace eng {
class VirtualCamera;
}

namespace GlassBridge {

class CutSceneFollow : public eng::ComponentOf<CutSceneFollow> {
  public:
    static constexpr float kRate = 10; // 1/s, how fast it closes in and turns
    static constexpr float kAbove = 4; // m above the target
    eng::Ref<eng::SceneObject> followTarget;
    eng::Ref<eng::SceneObject> cameraTransform; // the main camera
    eng::Ref<eng::VirtualCamera> virtualCamera; // the follow camera it takes over from

    void Init(eng::SceneObject* target);
    void Stop();
    bool following() const { return followTarget.get() != nullptr; }

  protected:
    void onLateUpdate(float dt) override;
};

} // namespace GlassBridge

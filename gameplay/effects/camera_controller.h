#pragma once
// The scene's camera director: points the virtual camera on its own object at a target
// (follow and look-at both). One per scene, reached through CameraController::instance(),
// which finds it among the loaded scenes or makes one (with a virtual camera) in the
// active scene. It does nothing per frame: the camera brain moves the real camera.
#include "engine/camera/virtual_camera.h"
#include "engine/core/object.h"

namespace Quorrel {

class CameraController : public eng::ComponentOf<CameraController> {
public:
    static constexpr const char* kSingletonName = "CameraController";

    eng::Ref<eng::VirtualCamera> virtualCamera;

    // The live instance; null only when no engine or scene exists.
    static CameraController* instance();
    static bool IsInstanceValid();

    void Init(eng::SceneObject* target);
    void SetFollow(eng::SceneObject* target);

    void remap(const eng::CloneMap& map) override { virtualCamera = map.find(virtualCamera); }
};

} // namespace Quorrel

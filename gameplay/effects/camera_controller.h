#pragma once
// The scene's camera director: points the virtual camera on its own object at a target
// (follow and look-at both). One per scene, reached through CameraController::I() (made
// with a virtual camera in the active scene when missing). It does nothing per frame: the
// camera brain on the real camera moves it; Init gives the main camera a brain when no
// camera has one yet.
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/object.h"
#include "framework/core/singleton.h"

namespace eng {
class Camera;
}

namespace Quorrel {

class CameraController : public eng::ComponentOf<CameraController>,
                         public Orvane::SingletonMono<CameraController> {
  public:
    static constexpr const char* kSingletonName = "CameraController";

    eng::Ref<eng::VirtualCamera> virtualCamera;

    void Init(eng::SceneObject* target);
    void SetFollow(eng::SceneObject* target);

    // Puts a camera brain on the real camera's object (keeping one already there) and feeds
    // its lens to the camera, so the live virtual camera moves and zooms that camera.
    static eng::CameraBrain* AttachBrain(eng::Camera& camera);

  protected:
    // A controller made on a bare object brings its own virtual camera.
    void onCreate() override;
};

} // namespace Quorrel

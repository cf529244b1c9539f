#pragma once
// A mode scene's stage: the main camera, the sun, the look the scene gives the world while
// it is loaded (its fog), and solid primitives (a mesh, or a static box collider).
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/render/components.h"
#include "engine/render/render_world.h"

namespace eng {
class Scene;
}

namespace Quorrel::kit {

struct CameraDef {
    eng::Vec3 position{0, 0, 0}; // m
    eng::Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;               // degrees, vertical
    float farClip = 300;                  // m
    std::optional<eng::Color> clearColor; // a plain background; unset: the sky
    int depth = 0;                        // the highest enabled camera is the main one
};
// The "Main Camera".
eng::Camera* BuildCamera(eng::Scene& scene, const CameraDef& def);

struct SunDef {
    eng::Vec3 direction{-0.35f, -0.8f, 0.5f}; // where the light travels
    float intensity = 0.75f;
};
// The "Sun", a directional light.
eng::DirectionalLight* BuildSun(eng::Scene& scene, const SunDef& def);

// The ambient light from above and from below.
struct SceneAmbient {
    eng::Color sky, ground;
};

// The scene's own fog (and ambient light, when it sets one) while it is loaded; what was
// there before comes back when the scene goes.
class SceneLook : public eng::ComponentOf<SceneLook> {
  public:
    eng::Fog fog;
    std::optional<SceneAmbient> ambient; // unset: the world's ambient stays

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    eng::Fog previous_;
    SceneAmbient previousAmbient_;
};
// A "SceneLook" object with that fog (and ambient light).
SceneLook* BuildSceneLook(eng::Scene& scene, const eng::Fog& fog,
                          const std::optional<SceneAmbient>& ambient = std::nullopt);

// A mesh under parent (null: a root) at a local pose.
eng::SceneObject* Solid(eng::Scene& scene, eng::SceneObject* parent, const std::string& name,
                        eng::MeshPtr mesh, eng::MaterialPtr material, const eng::Vec3& position,
                        const eng::Vec3& euler = {0, 0, 0}, const eng::Vec3& scale = {1, 1, 1},
                        bool castShadow = false);
// The same in a plain colour.
eng::SceneObject* Solid(eng::Scene& scene, eng::SceneObject* parent, const std::string& name,
                        eng::MeshPtr mesh, const eng::Color& color, const eng::Vec3& position,
                        const eng::Vec3& euler = {0, 0, 0}, const eng::Vec3& scale = {1, 1, 1},
                        bool castShadow = false);
// An invisible static box collider of that size (m) centred at position (world).
eng::SceneObject* BoxWall(eng::Scene& scene, eng::SceneObject* parent, const std::string& name,
                          const eng::Vec3& size, const eng::Vec3& position);

} // namespace Quorrel::kit

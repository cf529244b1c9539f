#pragma once
// The set of things to draw for one engine, and the scene-wide lighting.
//
// Create one per Engine, in every mode (headless too: game logic asks renderers whether
// they are on screen), and destroy it before the engine. Components register in
// onEnable and leave in onDisable. As an engine system it simulates particles on scaled
// time in lateUpdate and works out visibility against the main camera in frameEnd.
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "engine/render/point_light.h"

namespace eng {

enum class FogMode { Off, Linear, Exp };

struct Fog {
    FogMode mode = FogMode::Linear;
    Color color = Color::rgb(0xd8f0ff);
    float start = 15;       // metres (linear)
    float end = 110;        // metres (linear)
    float density = 0.012f; // per metre (exp)
};

struct Lighting {
    Vec3 direction = glm::normalize(Vec3(-0.35f, -0.8f, 0.5f)); // where the light travels
    Color color = Color::rgb(0xffe6c4);                         // warm key light
    float intensity = 0.75f;
    Color ambientSky = Color::rgb(0x6b7fa6);    // cool ambient from above
    Color ambientGround = Color::rgb(0x5a5249); // ambient from below
    Fog fog;
};

class RenderWorld : public EngineSystem {
  public:
    explicit RenderWorld(Engine& engine);
    ~RenderWorld() override;
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    // The world of an engine, or null when none was created.
    static RenderWorld* find(const Engine& engine);

    Engine& engine() const { return engine_; }
    // Scene-wide light and fog; an enabled DirectionalLight overrides direction and colour.
    Lighting& lighting() { return lighting_; }
    Lighting effectiveLighting() const;

    // Where blob shadows fall when a renderer gives no height: the ground below a point
    // (physics can answer with a ray). Unset or no answer: y = 0.
    using GroundQuery = std::function<std::optional<float>(const Vec3& from)>;
    void setGroundQuery(GroundQuery q) { ground_ = std::move(q); }
    float groundHeightBelow(const Vec3& p) const;

    Camera* mainCamera() const;
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    const std::vector<LineRenderer*>& lineRenderers() const { return lines_; }
    const std::vector<PointLight*>& pointLights() const { return pointLights_; }

    // Marks each renderer visible or not for the camera (the main one in frameEnd).
    void updateVisibility(const Camera* camera);

    void lateUpdate() override;
    void frameEnd() override;

    // --- used by the components
    void add(MeshRenderer* r) { addTo(meshes_, r); }
    void remove(MeshRenderer* r);
    void add(Camera* c) { addTo(cameras_, c); }
    void remove(Camera* c) { removeFrom(cameras_, c); }
    void add(DirectionalLight* l) { addTo(lights_, l); }
    void remove(DirectionalLight* l) { removeFrom(lights_, l); }
    void add(ParticleSystem* p) { addTo(particles_, p); }
    void remove(ParticleSystem* p) { removeFrom(particles_, p); }
    void add(LineRenderer* l) { addTo(lines_, l); }
    void remove(LineRenderer* l) { removeFrom(lines_, l); }
    void add(PointLight* l) { addTo(pointLights_, l); }
    void remove(PointLight* l) { removeFrom(pointLights_, l); }

  private:
    template <typename T> static void addTo(std::vector<T*>& v, T* x) {
        if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
    }
    template <typename T> static void removeFrom(std::vector<T*>& v, T* x) {
        auto it = std::find(v.begin(), v.end(), x);
        if (it == v.end()) return;
        *it = v.back();
        v.pop_back();
    }
    void adoptExisting();

    Engine& engine_;
    Lighting lighting_;
    GroundQuery ground_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<Camera*> cameras_;
    std::vector<DirectionalLight*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<LineRenderer*> lines_;
    std::vector<PointLight*> pointLights_;
};

} // namespace eng

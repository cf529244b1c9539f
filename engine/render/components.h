#pragma once
// Scene components that put things on screen: meshes, the camera, the sun, lines.
// Each registers itself with its engine's RenderWorld while enabled, so drawing and
// visibility never walk the object tree. They work the same with no GL renderer at all.
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/frustum.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eng {

class RenderWorld;

// Per-instance runtime state that a template clone must not inherit.
template <typename T> struct Fresh {
    T value{};
    Fresh() = default;
    Fresh(const Fresh&) {}
    Fresh& operator=(const Fresh&) { return *this; }
};

class MeshRenderer : public ComponentOf<MeshRenderer> {
  public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)), material(std::move(mat)) {}

    MeshPtr mesh;
    MaterialPtr material;
    Color tint{1, 1, 1, 1}; // multiplies the material colour (figures share one material)
    bool castShadow = false;
    float shadowRadius = 0;            // metres; 0: from the mesh's footprint
    float shadowStrength = 0.5f;       // darkness at the centre, 0..1
    std::optional<float> shadowHeight; // world y of the ground; unset: the world's ground
    // Skinning palette: object-space matrices, one per bone (at most kMaxBones), applied
    // before the object's transform. Empty draws the mesh unskinned.
    std::vector<Mat4> bones;

    // Inside the main camera's view frustum at the end of the last frame.
    bool isVisible() const { return visible_.value; }
    Aabb worldBounds() const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class RenderWorld;

    // Per-instance runtime state that a template clone must not inherit.
    template <typename T> struct Fresh {
        T value{};
        Fresh() = default;
        Fresh(const Fresh&) {}
        Fresh& operator=(const Fresh&) { return *this; }
    };
    Fresh<bool> visible_;
};

enum class CameraClear { Color, Sky };

class Camera : public ComponentOf<Camera> {
  public:
    float fieldOfView = 60; // vertical, degrees
    float nearClip = 0.1f;  // metres
    float farClip = 300;    // metres
    CameraClear clear = CameraClear::Sky;
    Color clearColor = Color::rgb(0x8fd3ff);
    Color skyTop = Color::rgb(0x5fb4f0);
    Color skyHorizon = Color::rgb(0xd8f0ff);
    int depth = 0; // the enabled camera with the highest depth is the main one
    // A shake laid over the view only (the object's pose stays where its owner put it):
    // metres along the camera's right, up and forward, and degrees of pitch, yaw, roll.
    Vec3 shakePosition{0, 0, 0};
    Vec3 shakeEuler{0, 0, 0};

    // The screen is the engine's input screen (pixels, origin top left).
    Vec2 screenSize() const;
    float aspect() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspectRatio) const;
    Mat4 viewProjection() const { return projectionMatrix(aspect()) * viewMatrix(); }
    Frustum frustum() const { return Frustum(viewProjection()); }

    // A ray from the camera through a screen point in pixels.
    Ray screenPointToRay(const Vec2& pixels) const;
    // x, y in pixels (origin top left); z is the distance in front of the camera in
    // metres (negative behind it).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // The inverse: a pixel position at z metres in front of the camera.
    Vec3 screenToWorldPoint(const Vec3& screen) const;

    // The main camera of the current engine's render world, or null.
    static Camera* main();

  protected:
    void onEnable() override;
    void onDisable() override;
};

// The sun: light travels along the object's forward axis.
class DirectionalLight : public ComponentOf<DirectionalLight> {
  public:
    Color color = Color::rgb(0xffe6c4);
    float intensity = 0.75f;

  protected:
    void onEnable() override;
    void onDisable() override;
};

// A camera-facing ribbon through two or more points.
class LineRenderer : public ComponentOf<LineRenderer> {
  public:
    std::vector<Vec3> points; // world space, or object space when worldSpace is false
    bool worldSpace = true;
    float width = 0.1f; // metres
    Color color{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1}; // at the last point (set both for one colour)
    bool useEndColor = false;

    void setPoints(std::initializer_list<Vec3> p) { points.assign(p); }
    Vec3 worldPoint(size_t i) const;

  protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace eng

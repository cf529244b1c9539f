/*
 * Connects renderable components to the engine's RenderWorld and does the geometry they are asked
 * for: mesh bounds, camera matrices, conversions between pixels and world space, and line points.
 * Enabling a component adds it to the world and disabling removes it, so the two hooks must stay
 * paired. The camera conversions build on one another: screen size gives the aspect, and the view
 * and projection matrices carry points to and from the screen.
 */
#include "engine/render/components.h"

#include "engine/core/engine.h"
#include "engine/render/render_world.h"

namespace eng {

namespace {
// Does nothing when the engine has no RenderWorld, so a component can be enabled without one.
template <typename T> void join(T* c) {
    if (RenderWorld* w = RenderWorld::find(c->engine())) w->add(c);
}
template <typename T> void leave(T* c) {
    if (RenderWorld* w = RenderWorld::find(c->engine())) w->remove(c);
}
} // namespace

// --- MeshRenderer

void MeshRenderer::onEnable() {
    join(this);
}
void MeshRenderer::onDisable() {
    leave(this);
}

Aabb MeshRenderer::worldBounds() const {
    // Without a mesh the box shrinks to a single point at the object's position.
    if (!mesh) return {object()->position(), object()->position()};
    const Mat4& m = object()->localToWorld();
    if (bones.empty()) return mesh->bounds().transformed(m);
    // A skinned vertex is a blend of its bones' poses, so it lies inside the union of
    // the bind bounds moved by each bone.
    Aabb box = mesh->bounds().transformed(m * bones[0]);
    for (size_t i = 1; i < bones.size(); ++i) {
        const Aabb b = mesh->bounds().transformed(m * bones[i]);
        box.min = glm::min(box.min, b.min);
        box.max = glm::max(box.max, b.max);
    }
    return box;
}

// --- Camera

void Camera::onEnable() {
    join(this);
}
void Camera::onDisable() {
    leave(this);
}

Vec2 Camera::screenSize() const {
    const Input& in = engine().input();
    // Clamped to at least 1 so that aspect() and the pixel conversions never divide by zero.
    return {float(std::max(1, in.screenWidth())), float(std::max(1, in.screenHeight()))};
}

float Camera::aspect() const {
    const Vec2 s = screenSize();
    return s.x / s.y;
}

Mat4 Camera::viewMatrix() const {
    // Built from position and rotation only, so the object's scale never reaches the view.
    Mat4 world = glm::translate(Mat4(1.0f), object()->position()) * glm::mat4_cast(object()->rotation());
    // Multiplied on the right, so the shake moves and turns along the camera's own axes.
    if (shakePosition != Vec3(0) || shakeEuler != Vec3(0))
        world = world * glm::translate(Mat4(1.0f), shakePosition) * glm::mat4_cast(eulerDegrees(shakeEuler));
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClip, farClip);
}

Ray Camera::screenPointToRay(const Vec2& px) const {
    const Vec2 s = screenSize();
    // Pixel y runs down while NDC y runs up: on an 800x600 screen, pixel (400, 0) becomes (0, 1).
    const Vec2 ndc{px.x / s.x * 2 - 1, 1 - px.y / s.y * 2};
    const Mat4 inv = glm::inverse(viewProjection());
    // The projection maps depth to -1..1, so these are the pixel's points on the near and far
    // planes.
    Vec4 n = inv * Vec4(ndc, -1, 1), f = inv * Vec4(ndc, 1, 1);
    const Vec3 nearP = Vec3(n) / n.w, farP = Vec3(f) / f.w;
    return {nearP, glm::normalize(farP - nearP)};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec2 s = screenSize();
    const Vec4 clip = viewProjection() * Vec4(world, 1);
    const float depth = (viewMatrix() * Vec4(world, 1)).z;
    // A point level with the camera plane has no projection; the screen centre stands in for it.
    // Behind the camera depth is negative and x and y come out mirrored, so check z first.
    if (std::fabs(clip.w) < 1e-9f) return {s.x * 0.5f, s.y * 0.5f, depth};
    const Vec3 ndc = Vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * s.x, (0.5f - ndc.y * 0.5f) * s.y, depth};
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    const Ray r = screenPointToRay(Vec2(screen));
    const Vec3 fwd = object()->forward();
    const Vec3 eye = object()->position();
    const float along = glm::dot(r.direction, fwd);
    // screen.z is depth along forward, not distance along the ray. At 60 degrees off forward,
    // along is 0.5, so depth 10 travels 20.
    return eye + r.direction * (screen.z / std::max(along, 1e-6f));
}

Camera* Camera::main() {
    if (!Engine::hasCurrent()) return nullptr;
    RenderWorld* w = RenderWorld::find(Engine::current());
    return w ? w->mainCamera() : nullptr;
}

// --- DirectionalLight

void DirectionalLight::onEnable() {
    join(this);
}
void DirectionalLight::onDisable() {
    leave(this);
}

// --- LineRenderer

void LineRenderer::onEnable() {
    join(this);
}
void LineRenderer::onDisable() {
    leave(this);
}

Vec3 LineRenderer::worldPoint(size_t i) const {
    // The index is not checked; i must be below points.size().
    return worldSpace ? points[i] : object()->transformPoint(points[i]);
}

} // namespace eng

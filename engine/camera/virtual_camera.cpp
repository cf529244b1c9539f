#include "engine/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/damping.h"

namespace eng {

namespace {

std::vector<VirtualCamera*>& enabledList() {
    static std::vector<VirtualCamera*> list;
    return list;
}

Quat bindingAxes(FollowBinding binding, const SceneObject& target) {
    switch (binding) {
    case FollowBinding::World:
        return Quat(1, 0, 0, 0);
    case FollowBinding::TargetLocal:
        return target.rotation();
    case FollowBinding::TargetHeading: {
        const Vec3 f = target.forward();
        if (f.x * f.x + f.z * f.z < 1e-8f) return Quat(1, 0, 0, 0); // facing straight up or down
        return glm::angleAxis(std::atan2(f.x, f.z), kUp);
    }
    }
    return Quat(1, 0, 0, 0);
}

// The upright rotation (yaw, then pitch; never roll) that puts direction `toTarget` at
// the given point of the screen.
Quat composeAim(const Vec3& toTarget, Vec2 screen, float fovDegrees, float aspect) {
    const Vec3 d = glm::normalize(toTarget);
    const float halfHeight = std::tan(glm::radians(fovDegrees) * 0.5f);
    const Vec3 local =
        glm::normalize(Vec3{(2 * screen.x - 1) * halfHeight * aspect, (2 * screen.y - 1) * halfHeight, 1});
    // Pitch so the aim line's height matches the target's, then yaw round to it.
    const float reach = std::sqrt(local.y * local.y + local.z * local.z);
    const float pitch = std::atan2(local.y, local.z) - std::asin(std::clamp(d.y / reach, -1.0f, 1.0f));
    const Quat pitchQ = glm::angleAxis(pitch, kRight);
    const Vec3 pitched = pitchQ * local;
    const float yaw = std::atan2(d.x, d.z) - std::atan2(pitched.x, pitched.z);
    return glm::angleAxis(yaw, kUp) * pitchQ;
}

} // namespace

const std::vector<VirtualCamera*>& VirtualCamera::enabledCameras() {
    return enabledList();
}

void VirtualCamera::onEnable() {
    enabledList().push_back(this);
}

void VirtualCamera::onDisable() {
    std::erase(enabledList(), this);
}

const CameraState& VirtualCamera::evaluate(float dt, int64_t frame, float aspect) {
    if (frame == track_.frame) return state_;
    // A camera that sat out last frame (or was told to) starts from its goal, not from
    // wherever it was left long ago.
    const bool fresh = snap_ || track_.frame + 1 != frame;
    snap_ = false;
    track_.frame = frame;

    placeBody(dt, fresh);
    aim(dt, fresh, aspect);

    state_ = {track_.position, track_.rotation, fieldOfView};
    if (CameraNoise* n = noise(); n && n->enabled()) {
        n->advance(dt);
        const NoiseOffset o = n->offset();
        if (n->amplitudeGain != 0) {
            state_.position += track_.rotation * o.position;
            state_.rotation = track_.rotation * eulerDegrees(o.euler);
        }
    }
    return state_;
}

void VirtualCamera::placeBody(float dt, bool fresh) {
    SceneObject* self = object();
    SceneObject* target = follow.get();
    if (!target || target->isDestroyed()) {
        // Lost the target: stay put by leaving the last position on our own object.
        if (track_.following) self->setPosition(track_.position);
        track_.following = false;
        track_.position = self->position();
        track_.goal = track_.position;
        return;
    }
    const Vec3 at = target->position();
    Quat axes(1, 0, 0, 0);
    Vec3 goal;
    if (body == CameraBody::Framing) {
        goal = at - self->forward() * cameraDistance;
    } else {
        axes = bindingAxes(binding, *target);
        goal = at + axes * followOffset;
    }
    if (fresh || !track_.following)
        track_.position = goal;
    else
        track_.position = dampToward(track_.position, track_.goal, goal, positionDamping, axes, dt);
    track_.goal = goal;
    track_.following = true;
}

void VirtualCamera::aim(float dt, bool fresh, float aspect) {
    SceneObject* self = object();
    SceneObject* target = lookAt.get();
    if (!target || target->isDestroyed()) {
        if (track_.aiming) self->setRotation(track_.rotation);
        track_.aiming = false;
        track_.rotation = self->rotation();
        return;
    }
    const Vec3 toTarget = target->position() + lookAtOffset - track_.position;
    if (glm::dot(toTarget, toTarget) < 1e-10f) {
        // Sitting on the aim point: no direction to turn to, keep the last one.
        if (!track_.aiming) track_.rotation = self->rotation();
        track_.aiming = true;
        return;
    }
    const Quat goal = composeAim(toTarget, screenPosition, fieldOfView, aspect);
    if (fresh || !track_.aiming)
        track_.rotation = goal;
    else
        track_.rotation = glm::normalize(glm::slerp(track_.rotation, goal, dampFactor(lookAtDamping, dt)));
    track_.aiming = true;
}

} // namespace eng

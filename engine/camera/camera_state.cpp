/*
 * Mixes two camera states field by field into a new one, leaving both unchanged.
 */
#include "engine/camera/camera_state.h"

namespace eng {

CameraState mixStates(const CameraState& a, const CameraState& b, float t) {
    return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t),
            lerp(a.fieldOfView, b.fieldOfView, t)};
}

} // namespace eng

/*
 * Turns a source's offset from the listener into a gain and a pan, both faded toward flat by the
 * blend.
 */
#include "engine/audio/spatial.h"

#include <algorithm>

namespace eng {

SpatialOutput spatialize(const SpatialInput& in) {
    const float blend = clamp01(in.spatialBlend);
    if (blend <= 0) return {};
    const float minD = std::max(in.minDistance, 0.01f);
    const float maxD = std::max(in.maxDistance, minD);
    const Vec3 offset = in.source - in.listener;
    const float d = glm::length(offset);
    const float attenuation = minD / std::clamp(d, minD, maxD);
    float side = 0;
    // A source at the listener has no direction, so it stays centred.
    if (d > 1e-4f) side = glm::dot(offset / d, in.listenerRotation * kRight);
    return {lerp(1.0f, attenuation, blend), side * blend};
}

} // namespace eng

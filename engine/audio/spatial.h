#pragma once
// How far and to which side a sound is from the listener: the gain and pan the mixer
// gets for a positioned source. Distance attenuation is inverse distance: full gain
// within minDistance, minDistance / d beyond it, and no further drop past maxDistance.
#include "engine/core/math.h"

namespace eng {

struct SpatialInput {
    Vec3 source{0, 0, 0};   // m, world
    Vec3 listener{0, 0, 0}; // m, world
    Quat listenerRotation{1, 0, 0, 0};
    float spatialBlend = 0;  // 0 flat (2D), 1 fully positioned (3D)
    float minDistance = 1;   // m
    float maxDistance = 500; // m
};

struct SpatialOutput {
    float gain = 1;
    float pan = 0; // -1 left .. +1 right of the listener
};

SpatialOutput spatialize(const SpatialInput& in);

} // namespace eng

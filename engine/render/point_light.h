#pragma once
// Point lights: a light at its object's position that lights the lit surfaces around it,
// per pixel, fading smoothly to nothing at its range (a lamp, a torch, a pool of light in
// the dark). The sun and the ambient still light everything; a point light adds to them.
// The renderer takes up to kMaxPointLights of the enabled lights whose reach is in view,
// nearest to the camera first, and shades per pixel only the meshes inside a light's
// reach: a scene without point lights costs nothing more.
#include <vector>

#include "engine/core/object.h"
#include "engine/render/frustum.h"

namespace eng {

inline constexpr int kMaxPointLights = 4;

class PointLight : public ComponentOf<PointLight> {
  public:
    Color color = Color::rgb(0xffe2b0);
    float intensity = 1; // multiplies the colour; 0 switches it off
    float range = 6;     // metres to where the light ends

  protected:
    void onEnable() override;
    void onDisable() override;
};

// The point lights of one frame, as the shaders take them.
struct PointLightSet {
    int count = 0;
    Vec4 position[kMaxPointLights]{}; // xyz world metres, w = 1 / range²
    Vec3 color[kMaxPointLights]{};    // colour × intensity
    Vec3 centre[kMaxPointLights]{};
    float range[kMaxPointLights]{};

    // Whether the box lies (partly) within some light's reach.
    bool touches(const Aabb& box) const;
};

// The lights that light something in view: enabled, bright, their reach inside the
// frustum; the nearest to eye first, at most kMaxPointLights.
PointLightSet pickPointLights(const std::vector<PointLight*>& lights, const Frustum& view, const Vec3& eye);

} // namespace eng

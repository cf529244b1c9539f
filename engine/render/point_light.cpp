/*
 * Registers point lights with the engine's RenderWorld while they are enabled, and picks the few
 * that a frame is shaded with. pickPointLights() builds the set, and touches() then tells which
 * boxes need it.
 */
#include "engine/render/point_light.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/render_world.h"

namespace eng {

void PointLight::onEnable() {
    if (RenderWorld* w = RenderWorld::find(engine())) w->add(this);
}

void PointLight::onDisable() {
    if (RenderWorld* w = RenderWorld::find(engine())) w->remove(this);
}

bool PointLightSet::touches(const Aabb& box) const {
    for (int i = 0; i < count; ++i) {
        // Clamping the centre into the box gives the box's nearest point, or the centre itself
        // when it lies inside.
        const Vec3 nearest = glm::clamp(centre[i], box.min, box.max);
        const Vec3 d = nearest - centre[i];
        if (glm::dot(d, d) < range[i] * range[i]) return true;
    }
    return false;
}

PointLightSet pickPointLights(const std::vector<PointLight*>& lights, const Frustum& view, const Vec3& eye) {
    struct Candidate {
        const PointLight* light;
        Vec3 at;
        float distance;
    };
    Candidate best[kMaxPointLights];
    int n = 0;
    for (const PointLight* l : lights) {
        // This also keeps the division by range squared below away from zero.
        if (l->intensity <= 0 || l->range <= 0) continue;
        const Vec3 at = l->object()->position();
        const Vec3 reach(l->range);
        if (!view.intersects({at - reach, at + reach})) continue;
        const Candidate c{l, at, glm::distance(at, eye)};
        // Kept sorted nearest first; a farther light than every kept one drops out.
        int slot = n;
        while (slot > 0 && best[slot - 1].distance > c.distance)
            --slot;
        if (slot >= kMaxPointLights) continue;
        // With distances 2, 5, 7, 9 kept, a light at 6 gets slot 2: 7 moves to slot 3 and 9 is
        // overwritten. At equal distance the earlier light stays ahead.
        for (int i = std::min(n, kMaxPointLights - 1); i > slot; --i)
            best[i] = best[i - 1];
        best[slot] = c;
        n = std::min(n + 1, kMaxPointLights);
    }
    PointLightSet set;
    set.count = n;
    for (int i = 0; i < n; ++i) {
        const PointLight& l = *best[i].light;
        set.centre[i] = best[i].at;
        set.range[i] = l.range;
        set.position[i] = Vec4(best[i].at, 1.0f / (l.range * l.range));
        set.color[i] = Vec3(l.color.r, l.color.g, l.color.b) * l.intensity;
    }
    return set;
}

} // namespace eng

/*
 * Lists jittered start points around the spawn parent's children, or warns and returns an empty
 * list when no parent is set.
 */
#include "modes/redlight/course_markers.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace RedLightGreenLight {

std::vector<eng::Vec3> StartPart::ListSpawnPosition() const {
    std::vector<eng::Vec3> out;
    const eng::SceneObject* parent = spawnPosition.get();
    if (!parent) {
        eng::log::warn("StartPart on '{}' has no spawn points", object()->name());
        return out;
    }
    out.reserve(parent->childCount());
    for (size_t i = 0; i < parent->childCount(); ++i) {
        const eng::Vec3 p = parent->child(i)->position();
        // The sphere point's y is dropped, so each result lies within 1 m of its child.
        const eng::Vec3 u = eng::Random::global().insideUnitSphere();
        out.push_back({p.x + u.x, 0, p.z + u.z});
    }
    return out;
}

} // namespace RedLightGreenLight

#pragma once
// The arena's pools are plain lists of components: hand out the first whose object is
// switched off, else grow the list by an inactive clone of the template.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace Quorrel::Arena {

template <typename T> T* FirstFree(const std::vector<eng::Ref<T>>& pool) {
    for (const auto& item : pool)
        if (item && !item->object()->activeSelf()) return item.get();
    return nullptr;
}

// A new inactive clone of tmpl in scene, added to pool; null without a template or when
// the clone carries no T.
template <typename T>
T* GrowPool(std::vector<eng::Ref<T>>& pool, eng::Scene& scene, const eng::SceneObject* tmpl) {
    if (!tmpl) return nullptr;
    eng::SceneObject* o = scene.instantiate(*tmpl);
    o->setActive(false);
    T* item = o->get<T>();
    if (item) pool.push_back(item);
    return item;
}

} // namespace Quorrel::Arena

#pragma once
// A mode's pool of scene objects made from one template, kept for the scene's life: it hands
// out the first inactive one, or else a new inactive clone of the template.
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace Quorrel::kit {

// The component T of a free pooled object (made from templ in scene when none is free);
// null, logged, without a template. what names the pool in that message.
template <typename T>
T* TakeFree(std::vector<eng::Ref<T>>& pool, eng::Scene& scene, const eng::SceneObject* templ,
            std::string_view what) {
    for (auto& item : pool)
        if (item && !item->object()->activeSelf()) return item.get();
    if (!templ) {
        eng::log::warn("{}: no template; nothing can be made", what);
        return nullptr;
    }
    eng::SceneObject* o = scene.instantiate(*templ);
    o->setActive(false);
    T* item = o->get<T>();
    if (item) pool.push_back(item);
    return item;
}

} // namespace Quorrel::kit

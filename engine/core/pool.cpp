/*
 * Reuses scene objects by switching them off and on. Their own active flag is the only record of
 * use, so an object deactivated elsewhere counts as free too. SpawnPools keeps pools by name along
 * with their scene, so removeScene can drop them together.
 */
#include "engine/core/pool.h"

#include "engine/core/scene.h"

namespace eng {

SpawnPool::SpawnPool(Scene& scene, const SceneObject& prefab, SceneObject* parent)
    : scene_(scene), prefab_(prefab), parent_(parent) {}

SceneObject* SpawnPool::spawn(const Vec3& position, const Quat& rotation, SceneObject* parent) {
    SceneObject* where = parent ? parent : parent_;
    for (auto& ref : items_) {
        SceneObject* o = ref.get();
        // Entries whose reference yields null are skipped but stay listed.
        if (o && !o->activeSelf()) {
            // Parent first, then pose, then activation, so the object is already in place when it
            // becomes active.
            if (o->parent() != where) o->setParent(where, false);
            o->setPositionAndRotation(position, rotation);
            o->setActive(true);
            return o;
        }
    }
    SceneObject* o = scene_.instantiate(prefab_, position, rotation, where);
    o->setActive(true);
    items_.emplace_back(o);
    return o;
}

// Null and foreign objects are refused; one already inactive still gives true.
bool SpawnPool::despawn(SceneObject* object) {
    if (!owns(object)) return false;
    object->setActive(false);
    return true;
}

void SpawnPool::despawnAll() {
    for (auto& ref : items_)
        if (SceneObject* o = ref.get()) o->setActive(false);
}

size_t SpawnPool::spawnedCount() const {
    size_t n = 0;
    for (const auto& ref : items_)
        if (const SceneObject* o = ref.get(); o && o->activeSelf()) ++n;
    return n;
}

bool SpawnPool::owns(const SceneObject* object) const {
    if (!object) return false;
    for (const auto& ref : items_)
        if (ref.get() == object) return true;
    return false;
}

SpawnPools& SpawnPools::global() {
    static SpawnPools p;
    return p;
}

SpawnPool& SpawnPools::add(const std::string& name, Scene& scene, const SceneObject& prefab,
                           SceneObject* parent) {
    auto& e = pools_[name];
    e.scene = &scene;
    // Under a name in use, this destroys the old pool, so pointers to it from find dangle.
    e.pool = std::make_unique<SpawnPool>(scene, prefab, parent);
    return *e.pool;
}

SpawnPool* SpawnPools::find(const std::string& name) {
    auto it = pools_.find(name);
    return it == pools_.end() ? nullptr : it->second.pool.get();
}

void SpawnPools::remove(const std::string& name) {
    pools_.erase(name);
}

void SpawnPools::removeScene(const Scene& scene) {
    // erase returns the next valid iterator; the erased one must not be advanced.
    for (auto it = pools_.begin(); it != pools_.end();)
        if (it->second.scene == &scene)
            it = pools_.erase(it);
        else
            ++it;
}

} // namespace eng

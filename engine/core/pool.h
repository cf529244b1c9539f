#pragma once
// Spawn pools registered by name: spawn hands out an inactive clone of the pool's template
// (making one when none is free), despawn deactivates it for reuse.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace eng {

class Scene;

class SpawnPool {
  public:
    SpawnPool(Scene& scene, const SceneObject& prefab, SceneObject* parent);
    SceneObject* spawn(const Vec3& position, const Quat& rotation, SceneObject* parent = nullptr);
    // False when the object is not one of this pool's.
    bool despawn(SceneObject* object);
    void despawnAll();
    size_t spawnedCount() const;
    bool owns(const SceneObject* object) const;

  private:
    Scene& scene_;
    const SceneObject& prefab_;
    SceneObject* parent_;
    std::vector<Ref<SceneObject>> items_;
};

class SpawnPools {
  public:
    static SpawnPools& global();
    // Registers a pool; the prefab must outlive it (templates do). Replaces a same name.
    SpawnPool& add(const std::string& name, Scene& scene, const SceneObject& prefab,
                   SceneObject* parent = nullptr);
    SpawnPool* find(const std::string& name);
    void remove(const std::string& name);
    // Pools of a scene go when it unloads.
    void removeScene(const Scene& scene);
    void clear() { pools_.clear(); }

  private:
    struct Entry {
        const Scene* scene;
        std::unique_ptr<SpawnPool> pool;
    };
    std::unordered_map<std::string, Entry> pools_;
};

} // namespace eng

#pragma once
// Scene singletons: a component reached through T::I(). The first use finds the component
// among the loaded scenes; when there is none it makes a new object named after the type
// (T::kSingletonName) in the active scene and puts a new T on it. The cached instance turns
// null by itself when its object is destroyed, so the next use searches again.
#include "engine/core/engine.h"
#include "engine/core/lifetime.h"

namespace Orvane {

template <typename T> class SingletonMono {
  public:
    // The live instance, made when missing; null only when no engine or scene exists.
    static T* I() {
        if (T* t = Find()) return t;
        if (!eng::Engine::hasCurrent()) return nullptr;
        eng::SceneManager& scenes = eng::Engine::current().scenes();
        eng::Scene* scene = scenes.active() ? scenes.active() : scenes.resident();
        if (!scene) return nullptr;
        T* t = scene->create(T::kSingletonName)->template add<T>();
        cache() = t;
        return t;
    }
    // The live instance without making one.
    static T* Find() {
        if (T* t = cache().get(); t && !t->object()->isDestroyed()) return t;
        if (!eng::Engine::hasCurrent()) return nullptr;
        for (const auto& s : eng::Engine::current().scenes().loaded())
            if (T* t = s->template findComponent<T>(true)) {
                cache() = t;
                return t;
            }
        return nullptr;
    }
    static bool IsInstanceValid() { return Find() != nullptr; }

  private:
    static eng::Ref<T>& cache() {
        static eng::Ref<T> ref;
        return ref;
    }
};

} // namespace Orvane

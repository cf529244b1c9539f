#pragma once
// Scene objects and components: the object model every layer builds on.
//
// A SceneObject has a name, tag, layer, an active flag, a parent, ordered children and a
// transform. Components attach behaviour and receive lifecycle hooks:
//   onCreate   once, the first time the object is active in the hierarchy
//   onEnable   each time it becomes enabled and active in the hierarchy
//   onStart    once, before its first update
//   onUpdate / onFixedUpdate (each physics step) / onLateUpdate (end of frame)
//   onDisable  each time it stops being enabled and active
//   onDestroy  once, when it or its object is destroyed (deferred to the end of the frame)
// Objects outside any scene (templates) never receive hooks; instantiate() clones them
// into a scene, components included, copying their authored values.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/lifetime.h"
#include "engine/core/math.h"

namespace eng {

class Component;
class Engine;
class Scene;
class SceneObject;
struct RoutineHandle;
class Routine;

// Maps originals to clones while a template is instantiated, so components can point
// their references at the clone's own parts.
class CloneMap {
  public:
    void add(const void* original, void* clone, const Lifetime* cloneLife) {
        map_[original] = {clone, cloneLife};
    }
    template <typename T> T* find(T* original) const {
        if (!original) return nullptr;
        auto it = map_.find(original);
        return it == map_.end() ? original : static_cast<T*>(it->second.clone);
    }
    // Whether p is an object or component of the tree that was cloned.
    bool isOriginal(const void* p) const { return map_.count(p) != 0; }

  private:
    friend void* detail::clonedCounterpart(const CloneMap&, const void*, std::weak_ptr<char>*);
    struct Entry {
        void* clone;
        const Lifetime* life;
    };
    std::unordered_map<const void*, Entry> map_;
};

class Component : public Lifetime {
  public:
    Component() = default;
    Component(const Component& o) : Lifetime(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    SceneObject* object() const { return object_; }
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines owned by this component (and so by its object).
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // A copy of the authored values. Ref members to parts of the cloned tree are pointed at
    // the copy's parts automatically; other references to scene objects must be Refs.
    virtual std::unique_ptr<Component> clone() const = 0;
    // Called on the clone after the whole tree is copied and its Refs followed, for state
    // that is not a reference (a binding to drop, a cache to clear).
    virtual void remap(const CloneMap&) {}
    // Bytes of the concrete component, for the debug check that no raw pointer in a clone
    // still points into its template (0: not checked).
    virtual size_t footprint() const { return 0; }

    // The record of this component's concrete type (see componentCast).
    const ComponentType& type() const {
        if (!type_) type_ = &ComponentType::of(typeid(*this));
        return *type_;
    }

  protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate(float /*dt*/) {}
    virtual void onFixedUpdate(float /*dt*/) {}
    virtual void onLateUpdate(float /*dt*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

  private:
    friend class SceneObject;
    friend class Engine;
    friend class ComponentRunner;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false; // enabled hooks delivered (registered for updates)
    bool destroyPending_ = false;
    int slot_ = -1; // index in the engine's update list
    mutable const ComponentType* type_ = nullptr;
};

// c as a T (its own type, a base or an interface of it), or null. Only the first question
// about a concrete type and T takes a dynamic_cast: the part of T sits at the same offset
// in every object of one concrete type.
template <typename T> T* componentCast(Component* c) {
    if (!c) return nullptr;
    const ComponentType& type = c->type();
    const uint32_t id = componentQueryId<T>();
    int32_t offset = type.offset(id);
    if (offset == ComponentType::kUnknown) {
        T* t = dynamic_cast<T*>(c);
        offset = t ? static_cast<int32_t>(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c))
                   : ComponentType::kNotA;
        type.remember(id, offset);
    }
    if (offset == ComponentType::kNotA) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return static_cast<T*>(static_cast<void*>(reinterpret_cast<char*>(c) + offset));
}

// Base for concrete components: gives the clone for templates from the copy constructor.
template <typename T> class ComponentOf : public Component {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    size_t footprint() const override { return sizeof(T); }
};

class SceneObject : public Lifetime {
  public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // --- identity
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    void setLayerRecursive(int layer);
    Scene* scene() const { return scene_; }
    bool isDestroyed() const { return destroyPending_ || !alive(); }

    // --- activity
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // --- hierarchy
    SceneObject* parent() const { return parent_; }
    // Moves this object under parent (null: a root of its scene). worldStays keeps the
    // world pose; otherwise the local pose is kept.
    void setParent(SceneObject* parent, bool worldStays = true);
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t i) const { return children_[i].get(); }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    SceneObject* root();
    bool isChildOf(const SceneObject* ancestor) const;
    SceneObject* createChild(std::string name);

    // Direct child by name.
    SceneObject* findChild(std::string_view name) const;
    // "a/b/c" through direct children.
    SceneObject* findPath(std::string_view path) const;
    // First object named so in this subtree (depth first, self excluded).
    SceneObject* findDeep(std::string_view name, bool includeInactive = true) const;

    // --- components
    template <typename T, typename... A> T* add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <typename T> T* get() const {
        for (const auto& c : components_)
            if (T* t = c->destroyPending_ ? nullptr : componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T> void getAll(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (T* t = c->destroyPending_ ? nullptr : componentCast<T>(c.get())) out.push_back(t);
    }
    // Self first, then children depth first.
    template <typename T> T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
        if (T* t = get<T>()) return t;
        for (const auto& ch : children_)
            if (T* t = ch->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T> void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_) return;
        getAll<T>(out);
        for (const auto& ch : children_)
            ch->getAllInChildren<T>(out, includeInactive);
    }
    // Self first, then ancestors.
    template <typename T> T* getInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    size_t componentCount() const { return components_.size(); }
    Component* component(size_t i) const { return components_[i].get(); }
    void attach(std::unique_ptr<Component> component);

    // --- transform (local values are relative to the parent)
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    void setLocalEuler(const Vec3& degrees) { setLocalRotation(eulerDegrees(degrees)); }
    Vec3 localEuler() const { return toEulerDegrees(localRotation_); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEuler(const Vec3& degrees) { setRotation(eulerDegrees(degrees)); }
    Vec3 euler() const { return toEulerDegrees(rotation()); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    void lookAt(const Vec3& target, const Vec3& worldUp = kUp);
    void translate(const Vec3& delta) { setPosition(position() + delta); }
    void rotateLocal(const Vec3& degrees) { setLocalRotation(localRotation_ * eulerDegrees(degrees)); }

    // A deep copy of this subtree, components included, outside any scene; references
    // inside the subtree point at the copy's own parts.
    std::unique_ptr<SceneObject> clone() const;

  private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend class SceneManager;
    friend class Routines;

    void markDirty();
    void refreshActive(bool parentActive);
    void enterScene(Scene* scene);
    void deliverEnable(Component& c);
    void deliverDisable(Component& c);
    std::unique_ptr<SceneObject> detach(SceneObject* child);
    void insertChild(std::unique_ptr<SceneObject> child, size_t index);
    std::unique_ptr<SceneObject> cloneTree(CloneMap& map) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // only true inside a scene
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int routineCount_ = 0;

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
};

// Destroys an object (and its subtree) or a component at the end of the frame.
void destroy(SceneObject* object);
void destroy(Component* component);

} // namespace eng

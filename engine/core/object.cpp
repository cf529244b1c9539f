/*
 * Keeps a tree of scene objects consistent: which components get lifecycle hooks, where each
 * object sits in the world, and how a template is copied. Changes of active flag, enabled flag or
 * parent compare the wanted state with the recorded one, so a hook fires on a real change. World
 * matrices are cached and recomputed on demand after markDirty. Cloning copies the subtree while
 * noting its Refs, then repoints them, then calls remap. Hooks can change the tree in mid-walk, so
 * flags are set before a hook runs and tested again after it.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace eng {

// ---------------------------------------------------------------- Component

Engine& Component::engine() const {
    // Outside a scene, as on a template, the current engine stands in.
    if (object_ && object_->scene()) return object_->scene()->engine();
    return Engine::current();
}

// The flag is stored before delivery because deliverEnable reads it. On a template nothing more
// happens: without a scene no hook is delivered.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_) return;
    if (enabled)
        object_->deliverEnable(*this);
    else
        object_->deliverDisable(*this);
}

bool Component::isActiveAndEnabled() const {
    // live_ is set just before onEnable and cleared just before onDisable, so this is already
    // false inside onDisable, and false during onCreate.
    return live_;
}

RoutineHandle Component::startRoutine(Routine routine) {
    assert(object_ && "a component without an object cannot own routines");
    if (!object_->activeInHierarchy()) return {}; // an inactive owner runs nothing
    return engine().routines().start(object_, this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    engine().routines().stop(handle);
}

void Component::stopAllRoutines() {
    // The count is kept per object, so it may stem from a sibling component; it only saves the
    // engine call when the object has no routines at all.
    if (object_ && object_->routineCount_ > 0) engine().routines().stopAllOf(this);
}

// ---------------------------------------------------------------- SceneObject

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayerRecursive(int layer) {
    layer_ = layer;
    for (auto& c : children_)
        c->setLayerRecursive(layer);
}

// Brings a component live if its scene, active state and enabled flag all allow it; otherwise does
// nothing, so callers need not check first. onCreate comes first if it has not run yet.
void SceneObject::deliverEnable(Component& c) {
    if (!scene_ || !activeInHierarchy_ || !c.enabled_ || c.live_ || c.destroyPending_) return;
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
        // onCreate may have disabled it or deactivated us.
        if (!activeInHierarchy_ || !c.enabled_ || c.live_) return;
    }
    // Set before the hook, so a nested deliverEnable from inside onEnable returns at once.
    c.live_ = true;
    scene_->engine().registerLive(c);
    c.onEnable();
}

// Does nothing for a component that never went live, so onDisable always pairs with an earlier
// onEnable. Clearing the flag first keeps a setEnabled(false) inside onDisable from running the
// hook twice.
void SceneObject::deliverDisable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    scene_->engine().unregisterLive(c);
    c.onDisable();
}

// Takes ownership and stores the component before any hook runs, so onCreate can already find it
// on its object. In an active object onCreate runs even if the component is disabled; only
// onEnable waits for the enabled flag.
void SceneObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->object_ = this;
    components_.push_back(std::move(component));
    if (scene_ && activeInHierarchy_) {
        if (!raw->created_) {
            raw->created_ = true;
            raw->onCreate();
        }
        deliverEnable(*raw);
    }
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!scene_ || !scene_->loaded_) return; // a scene being built wakes as a whole
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Recomputes whether this object is active and passes a change down the tree. An unchanged state
// ends the walk, because the children depend on nothing else above them. An object waiting for
// destruction counts as inactive whatever its own flag says.
void SceneObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !destroyPending_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Creation first for the whole subtree's components, as a loaded tree wakes at once.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (!c.created_ && !c.destroyPending_) {
                c.created_ = true;
                c.onCreate();
                // The hook deactivated this object; the nested call has already taken it down, so
                // going on would enable parts of an inactive object.
                if (!activeInHierarchy_) return;
            }
        }
        for (size_t i = 0; i < components_.size(); ++i) {
            deliverEnable(*components_[i]);
            if (!activeInHierarchy_) return;
        }
        // Children wake only after this object's own components have had onCreate and onEnable, so
        // a child's hooks can rely on its parent being set up.
        for (size_t i = 0; i < children_.size(); ++i)
            children_[i]->refreshActive(true);
    } else {
        // Going down is the reverse of waking: routines stop first, then children go inactive, and
        // this object's own components get onDisable last.
        if (routineCount_ > 0) scene_->engine().routines().stopAllOf(this);
        for (size_t i = 0; i < children_.size(); ++i)
            children_[i]->refreshActive(false);
        for (size_t i = 0; i < components_.size(); ++i)
            deliverDisable(*components_[i]);
    }
}

// Sets only the scene pointers of the subtree; hooks wait for refreshActive.
void SceneObject::enterScene(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->enterScene(scene);
}

int SceneObject::siblingIndex() const {
    // An object with neither parent nor scene searches its own children, does not find itself and
    // gets 0.
    const auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int from = siblingIndex();
    // Clamping is what lets setAsLastSibling pass a huge index. The index is the final place,
    // after removal: moving A to 2 in A B C D gives B C A D.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

bool SceneObject::isChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

SceneObject* SceneObject::createChild(std::string name) {
    if (scene_) return scene_->create(std::move(name), this);
    auto child = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = child.get();
    insertChild(std::move(child), children_.size());
    return raw;
}

// Hands ownership of the child to the caller, or null if it is not a direct child. The child's
// scene pointer and active state stay as they were, for the caller to settle.
std::unique_ptr<SceneObject> SceneObject::detach(SceneObject* child) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            auto owned = std::move(children_[i]);
            children_.erase(children_.begin() + static_cast<long>(i));
            owned->parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void SceneObject::insertChild(std::unique_ptr<SceneObject> child, size_t index) {
    child->parent_ = this;
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), std::move(child));
}

void SceneObject::setParent(SceneObject* newParent, bool worldStays) {
    // Moving an object under itself or its own descendant would cut the loop off from the tree, so
    // it is refused silently, like a move to the present parent.
    if (newParent == parent_ || newParent == this || (newParent && newParent->isChildOf(this))) return;
    assert(scene_ && "reparenting needs a scene or an explicit tree");
    // The world pose must be read before the move, while the old parent chain is still in place.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();

    std::unique_ptr<SceneObject> owned;
    if (parent_) {
        owned = parent_->detach(this);
    } else {
        auto& roots = scene_->roots_;
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) {
                owned = std::move(roots[i]);
                roots.erase(roots.begin() + static_cast<long>(i));
                break;
            }
    }
    assert(owned);
    if (newParent) {
        if (newParent->scene_ != scene_) enterScene(newParent->scene_);
        newParent->insertChild(std::move(owned), newParent->children_.size());
    } else {
        parent_ = nullptr;
        scene_->roots_.push_back(std::move(owned));
    }
    if (worldStays) {
        setPositionAndRotation(wp, wr);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        // A world scale of 6 under a parent scale of 2 becomes a local scale of 3. The floor keeps
        // a parent scale of 0 from causing a division by zero.
        setLocalScale(ws / glm::max(ps, Vec3(1e-6f)));
    } else {
        markDirty();
    }
    // Runs last, so hooks set off by the new parent's active state see the final place and pose.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Empty parts are skipped, so "a//b" and "/a/b/" both mean "a/b", and an empty path returns this
// object. A missing part gives null.
SceneObject* SceneObject::findPath(std::string_view path) const {
    const SceneObject* o = this;
    while (!path.empty() && o) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) o = o->findChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(o);
}

SceneObject* SceneObject::findDeep(std::string_view name, bool includeInactive) const {
    for (const auto& c : children_) {
        // Skips the whole subtree below an inactive child. In a template no object is active in
        // the hierarchy, so without includeInactive nothing is found there.
        if (!includeInactive && !c->activeInHierarchy_) continue;
        if (c->name_ == name) return c.get();
        if (SceneObject* f = c->findDeep(name, includeInactive)) return f;
    }
    return nullptr;
}

// ---------------------------------------------------------------- transform

void SceneObject::markDirty() {
    // This holds because localToWorld refreshes the parent before clearing its own flag, so a
    // clean object has no dirty ancestor.
    if (worldDirty_) return; // children of a dirty object are dirty already
    worldDirty_ = true;
    for (auto& c : children_)
        c->markDirty();
}

void SceneObject::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}
void SceneObject::setLocalRotation(const Quat& q) {
    // Kept at unit length, as the matrix and inverse conversions expect; repeated small turns
    // would otherwise drift.
    localRotation_ = glm::normalize(q);
    markDirty();
}
void SceneObject::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

const Mat4& SceneObject::localToWorld() const {
    if (worldDirty_) {
        // Translation, rotation and scale written straight in: the same numbers as the
        // product of the three matrices, without two full matrix products.
        Mat4 local = glm::mat4_cast(localRotation_);
        // Scaling the columns applies scale before rotation: scale x 2 at position x 5 takes the
        // point x 1 to 7.
        local[0] *= localScale_.x;
        local[1] *= localScale_.y;
        local[2] *= localScale_.z;
        local[3] = Vec4(localPosition_, 1.0f);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition_;
    return Vec3(localToWorld()[3]);
}

// Multiplies the local rotations up the chain instead of reading the matrix, whose axes also carry
// scale.
Quat SceneObject::rotation() const {
    Quat q = localRotation_;
    for (const SceneObject* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    return q;
}

// Multiplies scales axis by axis and ignores rotation, so it is exact only while no turned child
// sits under an unevenly scaled ancestor.
Vec3 SceneObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}

void SceneObject::setPosition(const Vec3& p) {
    // Needs a parent matrix that can be inverted, so no ancestor may have a scale of 0 on an axis.
    setLocalPosition(parent_ ? Vec3(glm::inverse(parent_->localToWorld()) * Vec4(p, 1.0f)) : p);
}

void SceneObject::setRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's part is taken off on the left: under a
    // parent turned 30 degrees about y, a wanted 90 is stored as 60.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void SceneObject::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 SceneObject::transformPoint(const Vec3& p) const {
    return Vec3(localToWorld() * Vec4(p, 1.0f));
}

Vec3 SceneObject::inverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(p, 1.0f));
}

void SceneObject::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (glm::length(d) < 1e-6f) return;
    setRotation(lookRotation(d, worldUp));
}

// ---------------------------------------------------------------- cloning

namespace detail {
namespace {

struct ClonedRef {
    void* ref;
    CloneFixup fixup;
};
// The Refs copied into the tree being cloned on this thread.
thread_local std::vector<ClonedRef> clonedRefs;

} // namespace

// One Ref may be noted twice, when it is copied and then assigned. The second fixup changes
// nothing, since the Ref by then points at a clone, which is not a key in the map.
void noteClonedRef(void* ref, CloneFixup fixup) {
    clonedRefs.push_back({ref, fixup});
}

// A temporary copied and dropped while cloning is no longer part of the clone.
void forgetClonedRef(void* ref) {
    // Without this the fixup pass would write through the address of a Ref that no longer exists.
    std::erase_if(clonedRefs, [ref](const ClonedRef& r) { return r.ref == ref; });
}

void* clonedCounterpart(const CloneMap& map, const void* original, std::weak_ptr<char>* life) {
    auto it = map.map_.find(original);
    if (it == map.map_.end()) return nullptr;
    *life = it->second.life->lifeToken();
    return it->second.clone;
}

} // namespace detail

#ifndef NDEBUG
namespace {

// A raw pointer member that still holds the address of a part of the template would make
// the clone act on its template. Refs follow the clone; this finds what is not a Ref: a word
// of the clone that points into the template and was copied from the same word of the
// original (the padding between members holds whatever the allocation held, so a match in
// the clone alone proves nothing).
void checkNoPointerIntoTemplate(const SceneObject& copy, const Component& c, const Component& original,
                                const CloneMap& map) {
    // Covers only the component's own bytes, so pointers held in a vector's heap storage are not
    // seen. A footprint of 0 gives no words to check.
    const size_t words = c.footprint() / sizeof(uintptr_t);
    const auto* base = reinterpret_cast<const unsigned char*>(&c);
    const auto* from = reinterpret_cast<const unsigned char*>(&original);
    for (size_t i = 0; i < words; ++i) {
        uintptr_t word, was;
        std::memcpy(&word, base + i * sizeof(word), sizeof(word));
        std::memcpy(&was, from + i * sizeof(was), sizeof(was));
        if (word && word == was && map.isOriginal(reinterpret_cast<const void*>(word))) {
            log::error("Clone of '{}': a {} holds a raw pointer into its template; hold it as an eng::Ref",
                       copy.name(), typeid(c).name());
            assert(false && "a cloned component points into its template");
        }
    }
}

} // namespace
#endif

std::unique_ptr<SceneObject> SceneObject::clone() const {
    assert(!detail::cloning && "a component's copy must not clone another tree");
    CloneMap map;
    std::vector<detail::ClonedRef> refs;
    std::unique_ptr<SceneObject> copy;
    {
        // The guard clears the flag even if a component's copy throws; left set, it would make
        // later unrelated Ref copies on this thread be noted too.
        struct Noting {
            Noting() { detail::clonedRefs.clear(), detail::cloning = true; }
            ~Noting() { detail::cloning = false; }
        } noting;
        copy = cloneTree(map);
    }
    // Moves the list out of the thread's storage, so a remap that clones another tree cannot
    // disturb it.
    refs.swap(detail::clonedRefs);
    for (const detail::ClonedRef& r : refs)
        r.fixup(r.ref, map);
    // The clone mirrors its original part for part, component for component.
    std::vector<std::pair<const SceneObject*, SceneObject*>> stack{{this, copy.get()}};
    while (!stack.empty()) {
        auto [original, o] = stack.back();
        stack.pop_back();
        const bool mirrored = original->components_.size() == o->components_.size() &&
                              original->children_.size() == o->children_.size();
        for (size_t i = 0; i < o->components_.size(); ++i) {
            // Runs after every Ref has been repointed, so remap sees the clone's final references.
            o->components_[i]->remap(map);
#ifndef NDEBUG
            if (mirrored) checkNoPointerIntoTemplate(*o, *o->components_[i], *original->components_[i], map);
#endif
        }
        for (size_t i = 0; i < o->children_.size(); ++i)
            stack.push_back(
                {mirrored ? original->children_[i].get() : o->children_[i].get(), o->children_[i].get()});
    }
    return copy;
}

// Copies this object and its subtree, entering each object and component in the map under its
// original's address. The copy has no scene and is not active, so no hook runs here.
std::unique_ptr<SceneObject> SceneObject::cloneTree(CloneMap& map) const {
    auto copy = std::make_unique<SceneObject>(name_);
    map.add(this, copy.get(), copy.get());
    copy->tag_ = tag_;
    copy->layer_ = layer_;
    copy->activeSelf_ = activeSelf_;
    copy->localPosition_ = localPosition_;
    copy->localRotation_ = localRotation_;
    copy->localScale_ = localScale_;
    for (const auto& c : components_) {
        if (c->destroyPending_) continue;
        auto cc = c->clone();
        map.add(c.get(), cc.get(), cc.get());
        cc->object_ = copy.get();
        // The copy starts its own life: its hooks have not run, and slot -1 means it is in no
        // update list.
        cc->created_ = cc->started_ = cc->live_ = false;
        cc->slot_ = -1;
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& ch : children_) {
        if (ch->destroyPending_) continue;
        copy->insertChild(ch->cloneTree(map), copy->children_.size());
    }
    return copy;
}

void destroy(SceneObject* object) {
    // An object already queued is ignored, so destroying it twice in one frame is harmless.
    if (!object || object->isDestroyed()) return;
    if (!object->scene()) return; // templates are owned by whoever made them
    object->scene()->engine().queueDestroy(object);
}

void destroy(Component* component) {
    if (!component || !component->alive()) return;
    SceneObject* o = component->object();
    if (!o || !o->scene()) return;
    o->scene()->engine().queueDestroy(component);
}

} // namespace eng

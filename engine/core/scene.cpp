/*
 * Holds the object trees of scenes, the table of builders by scene name, and the queue that loads
 * and unloads scenes over several frames. A load looks up its builder, fills a new scene while its
 * objects sleep, then sets loaded_ and wakes the roots. loadAdditive and unload only queue work;
 * update advances the front operation, and finish reports it through the shared SceneOp.
 * loadImmediate does the whole load in one call, outside the queue.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

// ---------------------------------------------------------------- Scene

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

// Takes ownership: the object goes to the parent's children or to the roots. The parent must
// already be in this scene, as the assert checks.
SceneObject* Scene::adopt(std::unique_ptr<SceneObject> obj, SceneObject* parent) {
    SceneObject* raw = obj.get();
    raw->enterScene(this);
    if (parent) {
        assert(parent->scene() == this);
        parent->insertChild(std::move(obj), parent->childCount());
    } else {
        roots_.push_back(std::move(obj));
    }
    // While a scene is being built it wakes as a whole when it activates.
    if (loaded_) raw->refreshActive(parent ? parent->activeInHierarchy() : true);
    return raw;
}

SceneObject* Scene::create(std::string name, SceneObject* parent) {
    return adopt(std::make_unique<SceneObject>(std::move(name)), parent);
}

SceneObject* Scene::instantiate(const SceneObject& original, SceneObject* parent) {
    return adopt(original.clone(), parent);
}

SceneObject* Scene::instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
    // Place it before it wakes, so onCreate/onEnable see the final pose.
    auto copy = original.clone();
    SceneObject* raw = copy.get();
    const bool wasActive = raw->activeSelf_;
    // adopt wakes an active object in a loaded scene, so the flag stays down until the pose is
    // set. A copy of an inactive original ends inactive.
    raw->activeSelf_ = false;
    adopt(std::move(copy), parent);
    raw->setPositionAndRotation(position, rotation);
    raw->setActive(wasActive);
    return raw;
}

SceneObject* Scene::findRoot(std::string_view name) const {
    for (const auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

// Each root is searched to the bottom before the next is looked at, so a match below the first
// root wins over a later root of that name.
SceneObject* Scene::findDeep(std::string_view name) const {
    for (const auto& r : roots_) {
        if (r->name() == name) return r.get();
        if (SceneObject* f = r->findDeep(name)) return f;
    }
    return nullptr;
}

// ---------------------------------------------------------------- SceneRegistry

SceneRegistry& SceneRegistry::global() {
    static SceneRegistry r;
    return r;
}

void SceneRegistry::add(std::string name, int buildIndex, SceneBuilder builder) {
    for (auto& e : entries_)
        if (e.name == name) {
            // Adding a known name again replaces its index and builder in place, so a name has one
            // entry.
            e.buildIndex = buildIndex;
            e.builder = std::move(builder);
            return;
        }
    entries_.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneRegistry::has(std::string_view name) const {
    return builder(name) != nullptr;
}

// Points into the registry's own entry, not at a copy; adding the same name again changes the
// builder behind it.
const SceneBuilder* SceneRegistry::builder(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e.builder;
    return nullptr;
}

int SceneRegistry::buildIndex(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return e.buildIndex;
    return -1;
}

// Build indices are not checked for duplicates: the entry added first wins. An unknown index gives
// an empty string.
std::string SceneRegistry::nameOf(int buildIndex) const {
    for (const auto& e : entries_)
        if (e.buildIndex == buildIndex) return e.name;
    return {};
}

// ---------------------------------------------------------------- SceneManager

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() = default;

Scene* SceneManager::find(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Does not look for a loaded scene of the same name: a second build adds a second scene, and find
// returns the earlier one.
Scene* SceneManager::build(std::string_view name) {
    const SceneBuilder* b = SceneRegistry::global().builder(name);
    if (!b) {
        log::error("Scene '{}' is not registered", name);
        return nullptr;
    }
    // Listed before its builder runs, so find already sees the scene while it is being filled.
    scenes_.push_back(
        std::make_unique<Scene>(engine_, std::string(name), SceneRegistry::global().buildIndex(name)));
    Scene* scene = scenes_.back().get();
    (*b)(*scene);
    return scene;
}

Scene* SceneManager::loadImmediate(std::string_view name) {
    Scene* scene = build(name);
    if (!scene) return nullptr;
    // Set before the roots wake, so that objects created by their hooks wake at once too. The loop
    // reads rootCount afresh each turn because such hooks may add roots.
    scene->loaded_ = true;
    if (!active_) active_ = scene;
    for (size_t i = 0; i < scene->rootCount(); ++i)
        scene->root(i)->refreshActive(true);
    return scene;
}

SceneOpPtr SceneManager::loadAdditive(std::string_view name) {
    auto op = std::make_shared<SceneOp>();
    op->sceneName = std::string(name);
    // The name is not checked here; an unregistered one fails when its turn comes in update.
    ops_.push_back({Pending::Kind::Load, Pending::Stage::Queued, op, nullptr});
    return op;
}

SceneOpPtr SceneManager::unload(std::string_view name) {
    auto op = std::make_shared<SceneOp>();
    op->sceneName = std::string(name);
    // A scene whose load is still queued is not found, so unloading it fails at once. After the
    // build stage it is found, and the unload waits behind the load.
    Scene* s = find(name);
    if (!s || s == resident_) {
        log::warn("Cannot unload scene '{}': {}", name, s ? "it is the resident scene" : "it is not loaded");
        // A refused request comes back already done and never enters the queue.
        op->failed = true;
        op->isDone = true;
        op->progress = 1;
        return op;
    }
    // Asked again before the first unload ran: that one answers both.
    for (const Pending& p : ops_)
        if (p.kind == Pending::Kind::Unload && p.scene == s) return p.op;
    ops_.push_back({Pending::Kind::Unload, Pending::Stage::Queued, op, s});
    return op;
}

// Counts a load from the request until it leaves the queue, including the frame between building
// and waking.
bool SceneManager::loading() const {
    return std::any_of(ops_.begin(), ops_.end(),
                       [](const Pending& p) { return p.kind == Pending::Kind::Load; });
}

void SceneManager::finish(Pending& p) {
    p.op->progress = 1;
    p.op->isDone = true;
    // Moved out first, so a callback that adds to completed does not disturb this loop. isDone is
    // already true when callbacks run.
    auto callbacks = std::move(p.op->completed);
    for (auto& cb : callbacks)
        cb(*p.op);
}

void SceneManager::update() {
    // One stage per operation per frame; operations run in the order asked.
    if (ops_.empty()) return;
    // Only the front operation advances. A load takes two updates, build (progress 0.9) then wake
    // (progress 1), so two queued loads take four; an unload takes one.
    Pending& p = ops_.front();
    if (p.kind == Pending::Kind::Load) {
        if (p.stage == Pending::Stage::Queued) {
            p.scene = build(p.op->sceneName);
            if (!p.scene) {
                p.op->failed = true;
                Pending done = p;
                ops_.erase(ops_.begin());
                finish(done);
                return;
            }
            p.op->progress = 0.9f;
            p.stage = Pending::Stage::Built;
            return;
        }
        Scene* scene = p.scene;
        scene->loaded_ = true;
        if (!active_) active_ = scene;
        for (size_t i = 0; i < scene->rootCount(); ++i)
            scene->root(i)->refreshActive(true);
    } else {
        Scene* scene = p.scene;
        // The roots are queued and flushed while the scene still exists, because it owns them;
        // erasing it first would leave the queue with dead pointers.
        for (size_t i = 0; i < scene->rootCount(); ++i)
            engine_.queueDestroy(scene->root(i));
        engine_.flushDestroys();
        for (size_t i = 0; i < scenes_.size(); ++i)
            if (scenes_[i].get() == scene) {
                scenes_.erase(scenes_.begin() + static_cast<long>(i));
                break;
            }
        // active_ must not keep pointing at the erased scene: the resident scene takes over, else
        // the first one left, else none.
        if (active_ == scene)
            active_ = resident_ ? resident_ : (scenes_.empty() ? nullptr : scenes_.front().get());
    }
    // Taken off the queue before finish, so callbacks may queue new operations and loading() no
    // longer counts this one.
    Pending done = std::move(p);
    ops_.erase(ops_.begin());
    finish(done);
}

// Pending operations are dropped without finish: their isDone stays false and their callbacks do
// not run. All scenes' roots go through one flush before the scenes are freed.
void SceneManager::clear() {
    ops_.clear();
    for (auto& s : scenes_)
        for (size_t i = 0; i < s->rootCount(); ++i)
            engine_.queueDestroy(s->root(i));
    engine_.flushDestroys();
    scenes_.clear();
    active_ = resident_ = nullptr;
}

} // namespace eng

#pragma once
// Scenes: named trees of objects built by registered builder functions. Several scenes
// are loaded at once (the resident scene plus one mode scene); loads and unloads are
// asynchronous and complete over frames.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng {

class Engine;

class Scene {
  public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }
    bool isLoaded() const { return loaded_; }

    // A new root object (or a child of parent, which must be in this scene).
    SceneObject* create(std::string name, SceneObject* parent = nullptr);
    // Clones original (a template or any object) into this scene under parent.
    SceneObject* instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject* instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);

    size_t rootCount() const { return roots_.size(); }
    SceneObject* root(size_t i) const { return roots_[i].get(); }
    SceneObject* findRoot(std::string_view name) const;
    // First object with that name anywhere in the scene (depth first).
    SceneObject* findDeep(std::string_view name) const;

    template <typename T> T* findComponent(bool includeInactive = false) const {
        for (const auto& r : roots_)
            if (T* t = r->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T> void findComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& r : roots_)
            r->getAllInChildren<T>(out, includeInactive);
    }

  private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Engine;

    SceneObject* adopt(std::unique_ptr<SceneObject> obj, SceneObject* parent);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

// Builders by name with build indices; scenes register themselves once at start-up.
class SceneRegistry {
  public:
    static SceneRegistry& global();
    void add(std::string name, int buildIndex, SceneBuilder builder);
    bool has(std::string_view name) const;
    const SceneBuilder* builder(std::string_view name) const;
    int buildIndex(std::string_view name) const;
    std::string nameOf(int buildIndex) const;

  private:
    struct Entry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    std::vector<Entry> entries_;
};

// Progress of a load or unload; shared so a caller may keep it after it completes.
struct SceneOp {
    float progress = 0;
    bool isDone = false;
    bool failed = false;
    std::string sceneName;
    std::vector<std::function<void(SceneOp&)>> completed;
};
using SceneOpPtr = std::shared_ptr<SceneOp>;

class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Loads now, with no frame in between: the start-up scene only.
    Scene* loadImmediate(std::string_view name);
    // Builds the scene on the next frame and activates it on the frame after.
    SceneOpPtr loadAdditive(std::string_view name);
    // Destroys the scene's objects on the next frame; refused for the resident scene.
    SceneOpPtr unload(std::string_view name);

    Scene* find(std::string_view name) const;
    Scene* active() const { return active_; }
    void setActive(Scene* scene) { active_ = scene; }
    const std::vector<std::unique_ptr<Scene>>& loaded() const { return scenes_; }
    void setResident(Scene* scene) { resident_ = scene; }
    Scene* resident() const { return resident_; }
    bool busy() const { return !ops_.empty(); }
    // A load asked for has not completed yet.
    bool loading() const;

    // Advances pending operations; the engine calls this once at the start of a frame.
    void update();
    // Unloads everything (shutdown).
    void clear();

  private:
    struct Pending {
        enum class Kind { Load, Unload } kind;
        enum class Stage { Queued, Built } stage = Stage::Queued;
        SceneOpPtr op;
        Scene* scene = nullptr;
    };
    void finish(Pending& p);
    Scene* build(std::string_view name);

    Engine& engine_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<Pending> ops_;
    Scene* active_ = nullptr;
    Scene* resident_ = nullptr;
};

} // namespace eng

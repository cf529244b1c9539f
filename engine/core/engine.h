#pragma once
// The engine context and its frame.
//
// One frame, in order (Engine::tick):
//   1. time: clamp the real frame time, scale it, count the frame
//   2. input: apply the events queued since the last frame
//   3. scenes: advance pending loads and unloads
//   4. start: onStart for components enabled since the last frame
//   5. fixed steps: while the accumulator holds 0.02 s of scaled time (at most
//      maxFixedStepsPerFrame): components' onFixedUpdate, then systems' fixedStep (physics)
//   6. update: systems' update (animation poses), components' onUpdate, routines, tweens
//   7. late: components' onLateUpdate, systems' lateUpdate (camera, audio, UI)
//   8. end of frame: end-of-frame routines, deferred destroys, systems' frameEnd (render)
// Inputs: the frame time and the input queue. Outputs: the scene state; rendering and
// audio only observe it.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace eng {

// A subsystem hooked into the frame (physics, animation, audio, UI, rendering).
class TweenManager;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void fixedStep(float /*dt*/) {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void frameEnd() {}
};

struct EngineDef {
    float fixedDeltaTime = 0.02f;
    int targetFrameRate = 60;
};

class Engine {
  public:
    explicit Engine(const EngineDef& def = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run (the last one constructed and not yet destroyed).
    static Engine& current();
    static bool hasCurrent();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    SceneManager& scenes() { return scenes_; }
    Routines& routines() { return routines_; }
    TweenManager& tweens() { return *tweens_; }

    // Systems run in the order added; the engine does not own them.
    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);
    // The installed system of that type (the newest when several), or null.
    template <typename T> T* findSystem() const {
        for (auto it = systems_.rbegin(); it != systems_.rend(); ++it)
            if (T* t = dynamic_cast<T*>(*it)) return t;
        return nullptr;
    }

    // Runs one frame of unscaledDt real seconds.
    void tick(double unscaledDt);

    void requestQuit() { quit_ = true; }

    // A hit stop: scaled time stands still for the next `frames` frames (scaled waits,
    // tweens, physics), while real-time waits, unscaled tweens and the UI go on.
    // timeScale is left alone, so a pause set meanwhile stays; a longer hold already
    // running is kept.
    void holdScaledTime(int frames) { time_.heldFrames = std::max(time_.heldFrames, frames); }
    bool quitRequested() const { return quit_; }

    // --- used by the object model
    void registerLive(Component& c);
    void unregisterLive(Component& c);
    void queueDestroy(SceneObject* o);
    void queueDestroy(Component* c);
    // Runs deferred destroys now (end of frame, and when a scene unloads).
    void flushDestroys();

  private:
    void runStarts();
    template <typename F> void forEachLive(F&& f);

    Time time_;
    Input input_;
    Routines routines_;
    SceneManager scenes_;
    std::unique_ptr<TweenManager> tweens_;
    std::vector<EngineSystem*> systems_;
    std::vector<Component*> live_;
    std::vector<Component*> pendingStart_;
    // Refs: an entry whose target died meanwhile (inside another destroyed subtree,
    // or queued twice) reads null instead of dangling.
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    double accumulator_ = 0;
    bool liveHoles_ = false;
    bool quit_ = false;
    Engine* previous_ = nullptr;
};

} // namespace eng

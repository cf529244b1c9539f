/*
 * Drives the frame: tick advances the clocks, then calls components, systems, routines and tweens
 * in a fixed order. Enabled components sit in live_ and each remembers its index there, so leaving
 * only blanks an entry and running loops stay valid; tick closes the gaps once its loops are over.
 * Destroy requests wait in queues that flushDestroys empties, running hooks and cutting routines
 * and tweens loose before memory goes.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/tween.h"

namespace eng {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(const EngineDef& def)
    : routines_(time_), scenes_(*this), tweens_(std::make_unique<TweenManager>()) {
    time_.fixedDeltaTime = def.fixedDeltaTime;
    time_.targetFrameRate = def.targetFrameRate;
    // Remembers the engine that was current, so a nested one can hand the role back when it is
    // destroyed.
    previous_ = gCurrent;
    gCurrent = this;
}

Engine::~Engine() {
    // Tweens go last because clearing the scenes can run flushDestroys, which still uses tweens_.
    routines_.stopEverything();
    scenes_.clear();
    tweens_->killAll();
    if (gCurrent == this) gCurrent = previous_;
}

Engine& Engine::current() {
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}

bool Engine::hasCurrent() {
    return gCurrent != nullptr;
}

// Adding a system twice keeps its first place in the order. tick iterates systems_ directly, so
// don't add or remove systems from inside a system's hook.
void Engine::addSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::removeSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::registerLive(Component& c) {
    c.slot_ = static_cast<int>(live_.size());
    live_.push_back(&c);
    // A component enabled again after its onStart is not queued a second time.
    if (!c.started_) pendingStart_.push_back(&c);
}

void Engine::unregisterLive(Component& c) {
    if (c.slot_ >= 0 && c.slot_ < static_cast<int>(live_.size()) && live_[c.slot_] == &c) {
        live_[c.slot_] = nullptr; // compacted after the frame's loops
        liveHoles_ = true;
    }
    c.slot_ = -1;
    // Blanked rather than erased, since runStarts may be walking this list by index. A component
    // disabled before its start is queued again by its next registerLive.
    std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
}

template <typename F> void Engine::forEachLive(F&& f) {
    // Components enabled during the loop join the next frame's loop.
    const size_t n = live_.size();
    // Indexing, not iterators: a callback may enable components and make live_ reallocate.
    for (size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]) f(*c);
}

void Engine::runStarts() {
    // A start may enable further components; they start in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->started_ || !c->live_) continue;
        // Set before the call, so that a component disabled and enabled again inside its own
        // onStart is not started twice.
        c->started_ = true;
        c->onStart();
    }
    pendingStart_.clear();
}

void Engine::queueDestroy(SceneObject* o) {
    // The flag is set in flushDestroys, not here, so a target can be queued twice before the
    // flush; the later entry is skipped there.
    if (!o || o->destroyPending_) return;
    destroyObjects_.push_back(o);
}

void Engine::queueDestroy(Component* c) {
    if (!c || c->destroyPending_) return;
    destroyComponents_.push_back(c);
}

void Engine::flushDestroys() {
    // Components first, then whole subtrees. Hooks run before any memory is freed; a
    // hook may queue more, which the next pass takes.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        // The batch is moved out because hooks may append to the member list while this one is
        // being walked.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (const Ref<Component>& ref : comps) {
            Component* c = ref.get();
            if (!c || c->destroyPending_) continue;
            SceneObject* o = c->object();
            if (o->scene()) o->deliverDisable(*c);
            routines_.stopAllOf(c);
            c->destroyPending_ = true;
            // onDestroy is delivered only to components whose created_ flag is set.
            if (c->created_) c->onDestroy();
            c->endLife();
            // Must come before the erase below, which frees c.
            if (tweens_->activeCount() > 0) tweens_->killTargets({c});
            auto& list = o->components_;
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].get() == c) {
                    list.erase(list.begin() + static_cast<long>(i));
                    break;
                }
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (const Ref<SceneObject>& ref : objs) {
            SceneObject* o = ref.get();
            if (!o || o->destroyPending_) continue;
            // Disable the subtree, then deliver onDestroy depth first.
            std::vector<SceneObject*> subtree{o};
            // The list grows as it is walked, hence the index loop. It ends up holding each parent
            // before its children, level by level.
            for (size_t i = 0; i < subtree.size(); ++i)
                for (auto& ch : subtree[i]->children_)
                    subtree.push_back(ch.get());
            o->destroyPending_ = true;
            if (o->scene_) o->refreshActive(false);
            for (SceneObject* s : subtree) {
                s->destroyPending_ = true;
                if (s->routineCount_ > 0) routines_.stopAllOf(s);
                for (auto& c : s->components_) {
                    c->destroyPending_ = true;
                    if (c->created_) c->onDestroy();
                    c->endLife();
                }
            }
            // The objects' lives end only after every component hook in the subtree has run.
            for (SceneObject* s : subtree)
                s->endLife();
            // Tweens aimed at what is going would write into freed memory.
            if (tweens_->activeCount() > 0) {
                // Collecting the whole subtree first lets one killTargets call handle it all.
                std::unordered_set<const void*> gone;
                for (SceneObject* s : subtree) {
                    gone.insert(s);
                    for (auto& c : s->components_)
                        gone.insert(c.get());
                }
                tweens_->killTargets(gone);
            }
            // Free the memory: detach from the parent or the scene's roots.
            std::unique_ptr<SceneObject> owned;
            if (o->parent_) {
                owned = o->parent_->detach(o);
            } else if (o->scene_) {
                auto& roots = o->scene_->roots_;
                for (size_t i = 0; i < roots.size(); ++i)
                    if (roots[i].get() == o) {
                        // Ownership leaves the vector before the object is freed, so destructors
                        // don't run in the middle of the erase.
                        owned = std::move(roots[i]);
                        roots.erase(roots.begin() + static_cast<long>(i));
                        break;
                    }
            }
            owned.reset();
        }
    }
}

void Engine::tick(double unscaledDt) {
    // 1. time (accumulated in double so fixed frame times add up exactly enough)
    unscaledDt = std::clamp(unscaledDt, 0.0, static_cast<double>(time_.maximumDeltaTime));
    // Read before the decrement, so holdScaledTime(2) freezes exactly the next two ticks.
    const bool held = time_.heldFrames > 0;
    if (held) --time_.heldFrames;
    const double scale = held ? 0.0 : time_.timeScale;
    time_.unscaledDeltaTime = static_cast<float>(unscaledDt);
    time_.deltaTime = static_cast<float>(unscaledDt * scale);
    time_.unscaledTime += unscaledDt;
    time_.time += unscaledDt * scale;
    ++time_.frameCount;

    // 2. input, 3. scenes, 4. starts
    input_.beginFrame();
    // Scenes advance before the starts, so components they enable get onStart in this same frame.
    scenes_.update();
    runStarts();

    // 5. fixed steps on scaled time
    accumulator_ += unscaledDt * scale;
    int steps = 0;
    const float step = time_.fixedDeltaTime;
    // The small tolerance keeps rounding from delaying a step that is due. With a 0.02 step, 0.05
    // s in the accumulator runs two steps and carries about 0.01 over to the next frame.
    while (accumulator_ >= step - 1e-9 && steps < time_.maxFixedStepsPerFrame) {
        time_.inFixedStep = true;
        forEachLive([step](Component& c) { c.onFixedUpdate(step); });
        for (EngineSystem* s : systems_)
            s->fixedStep(step);
        time_.inFixedStep = false;
        time_.fixedTime += step;
        accumulator_ -= step;
        ++steps;
    }
    // At the cap with a full step still owed, the backlog is dropped: simulation falls behind real
    // time instead of making later frames slower still. A remainder below one step is kept.
    if (steps == time_.maxFixedStepsPerFrame && accumulator_ >= step) accumulator_ = 0;
    // Components enabled during the fixed steps get onStart here, before their first onUpdate.
    runStarts();

    // 6. update
    for (EngineSystem* s : systems_)
        s->update();
    const float dt = time_.deltaTime;
    forEachLive([dt](Component& c) { c.onUpdate(dt); });
    routines_.resume(false);
    tweens_->update(time_.deltaTime, time_.unscaledDeltaTime);

    // 7. late update
    forEachLive([dt](Component& c) { c.onLateUpdate(dt); });
    for (EngineSystem* s : systems_)
        s->lateUpdate();

    // 8. end of frame
    routines_.resume(true);
    // Runs before the compaction, because destroying live components leaves more holes, and before
    // frameEnd, so systems finish the frame without the destroyed objects.
    flushDestroys();
    if (liveHoles_) {
        size_t w = 0;
        for (size_t i = 0; i < live_.size(); ++i)
            if (live_[i]) {
                // Slots must follow the move, or unregisterLive would no longer find the entry.
                // Order is kept: in [A, null, C], C moves from slot 2 to slot 1.
                live_[i]->slot_ = static_cast<int>(w);
                live_[w++] = live_[i];
            }
        live_.resize(w);
        liveHoles_ = false;
    }
    for (EngineSystem* s : systems_)
        s->frameEnd();
}

} // namespace eng

/*
 * Keeps the list of enabled animators of one engine and steps them once per update, with scaled or
 * unscaled time as each asks. Animators enter and leave through add and remove, which may happen
 * while update is running, so the list is walked by index and removal leaves a null slot.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>
#include <cassert>

#include "engine/anim/animator.h"

namespace eng {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    assert(!of(engine) && "one animation system per engine");
    engine_.addSystem(this);
}

AnimationSystem::~AnimationSystem() {
    engine_.removeSystem(this);
    // The animators can outlive the system; clearing their pointer keeps their onDisable and
    // destructor from calling into it.
    for (Animator* a : animators_)
        if (a) a->system_ = nullptr;
}

AnimationSystem* AnimationSystem::of(const Engine& engine) {
    return engine.findSystem<AnimationSystem>();
}

void AnimationSystem::add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimationSystem::remove(Animator* a) {
    // Holes keep the update loop's indices valid when an event handler disables one.
    for (Animator*& slot : animators_)
        if (slot == a) {
            slot = nullptr;
            holes_ = true;
        }
}

size_t AnimationSystem::animatorCount() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::update() {
    const Time& time = engine_.time();
    const size_t n = animators_.size(); // animators enabled during the loop start next frame
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i])
            a->update(a->useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    // Closing the holes shifts the slots, so it has to wait until the loop is done.
    if (holes_) {
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
        holes_ = false;
    }
}

} // namespace eng

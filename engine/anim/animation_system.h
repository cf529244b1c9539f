#pragma once
// The animation step of the frame: advances every enabled Animator of one engine in the
// update phase (before components' onUpdate), so game code sees this frame's pose.
// Owned by whoever owns the engine; it adds itself on construction and removes itself on
// destruction.
#include <vector>

#include "engine/core/engine.h"

namespace eng {

class Animator;

class AnimationSystem : public EngineSystem {
  public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The system installed on an engine, or null.
    static AnimationSystem* of(const Engine& engine);

    void update() override;
    size_t animatorCount() const;

  private:
    friend class Animator;
    void add(Animator* a);
    void remove(Animator* a);

    Engine& engine_;
    std::vector<Animator*> animators_;
    bool holes_ = false;
};

} // namespace eng

#pragma once
// Timed routines: C++20 coroutines owned by a scene object.
//
//   Routine blink(SceneObject* o) {
//       for (int i = 0; i < 3; ++i) {
//           o->setActive(!o->activeSelf());
//           co_await wait::seconds(0.5f);      // scaled: stands still at time scale 0
//       }
//       co_await wait::realSeconds(1);         // real time goes on at time scale 0
//       co_await fadeOut(o);                   // a sub-routine, run in place
//   }
//   component->startRoutine(blink(obj));
//
// A lambda handed to wait::until or wait::whilst inside a co_await must capture only
// trivially destructible values (pointers, ids, this): GCC 12 destroys that temporary
// twice, so a captured Ref or shared_ptr would be released twice.
//
// A started routine runs at once up to its first wait. Waits resume after the frame's
// updates, except wait::endOfFrame which resumes after late updates. Stopping a routine,
// stopping all of its owner's, deactivating or destroying its owner ends it: its frame is
// destroyed and it never runs again.
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace eng {

struct RoutineHandle {
    uint32_t index = 0; // slot + 1; 0 is null
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routines;

class Routine {
  public:
    struct promise_type {
        Routines* runner = nullptr;
        uint32_t slot = 0;
        std::coroutine_handle<> parent;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            // Back to the awaiting routine, unless the routine was stopped meanwhile.
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

    // co_await someRoutine(): runs it in place as part of the awaiting routine.
    struct SubAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().runner = parent.promise().runner;
            child.promise().slot = parent.promise().slot;
            child.promise().parent = parent;
            return child;
        }
        void await_resume() const noexcept {}
    };
    SubAwaiter operator co_await() & noexcept { return {h_}; }
    SubAwaiter operator co_await() && noexcept { return {h_}; }

  private:
    Handle h_;
};

enum class WaitKind : uint8_t { None, Seconds, RealSeconds, Frames, EndOfFrame, Until, While, Routine };

// The waits a routine can co_await.
struct WaitAwaiter {
    WaitKind kind = WaitKind::None;
    double amount = 0;
    std::function<bool()> predicate;
    RoutineHandle other;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

namespace wait {
inline WaitAwaiter seconds(double s) {
    return {WaitKind::Seconds, s, {}, {}};
}
inline WaitAwaiter realSeconds(double s) {
    return {WaitKind::RealSeconds, s, {}, {}};
}
inline WaitAwaiter frames(int n) {
    return {WaitKind::Frames, double(n), {}, {}};
}
inline WaitAwaiter nextFrame() {
    return frames(1);
}
inline WaitAwaiter endOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}, {}};
}
inline WaitAwaiter until(std::function<bool()> p) {
    return {WaitKind::Until, 0, std::move(p), {}};
}
inline WaitAwaiter whilst(std::function<bool()> p) {
    return {WaitKind::While, 0, std::move(p), {}};
}
// Waits for a started routine to finish (or be stopped).
inline WaitAwaiter routine(RoutineHandle h) {
    return {WaitKind::Routine, 0, {}, h};
}
} // namespace wait

// The scheduler. One per engine; owners are scene objects (and optionally the component
// that started the routine, for stopAll on that component).
class Routines {
  public:
    explicit Routines(const Time& time);
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    RoutineHandle start(SceneObject* owner, Component* starter, Routine routine);
    void stop(RoutineHandle h);
    void stopAllOf(const SceneObject* owner);
    void stopAllOf(const Component* starter);
    void stopEverything();
    bool isRunning(RoutineHandle h) const;
    size_t runningCount() const { return running_; }

    // Resumes routines whose waits are over (EndOfFrame ones only when endOfFrame).
    void resume(bool endOfFrame);

  private:
    friend struct WaitAwaiter;
    friend struct Routine::promise_type;
    friend struct Routine::promise_type::FinalAwaiter;

    struct Slot {
        Routine::Handle root;
        std::coroutine_handle<> leaf;
        SceneObject* owner = nullptr;
        const Component* starter = nullptr;
        uint32_t generation = 1;
        WaitKind kind = WaitKind::None;
        double until = 0;
        int64_t frame = 0;
        int64_t suspendedFrame = -1;
        uint64_t suspendedPass = 0;
        std::function<bool()> predicate;
        RoutineHandle other;
        bool used = false;
        bool stopped = false;
        bool running = false;
    };
    bool ready(const Slot& s, bool endOfFrame) const;
    void run(uint32_t slot);
    void release(uint32_t slot);

    const Time& time_;
    std::deque<Slot> slots_; // a deque: slots keep their address while routines start others
    std::vector<uint32_t> free_;
    size_t running_ = 0;
    uint64_t pass_ = 0;
};

} // namespace eng

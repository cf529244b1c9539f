/*
 * Runs coroutines in numbered slots. start puts a routine in a slot and resumes it at once; each
 * co_await on a wait writes its condition into that slot, and resume polls the slots and continues
 * those whose condition holds. Sub-routines share the slot of the routine awaiting them, with leaf
 * marking the innermost suspended frame and root the one to destroy. A slot's generation rises on
 * release, which makes old handles stale.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/log.h"

namespace eng {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

// Empty after release(), when the slot owns the frame instead. An awaited sub-routine is held by a
// Routine in its parent's frame, so destroying the root frees the nested frames too.
Routine::~Routine() {
    if (h_) h_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::error("A routine stopped on an exception: {}", e.what());
    } catch (...) {
        log::error("A routine stopped on an unknown exception");
    }
    // Ends the whole chain, not just this frame: the final awaiter sees the flag and does not go
    // back to the parent, and run then releases the slot.
    if (runner) runner->slots_[slot].stopped = true;
}

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    const promise_type& p = h.promise();
    // The noop handle returns control to run; returning the parent instead continues it within the
    // same resume call.
    if (!p.parent || (p.runner && p.runner->slots_[p.slot].stopped)) return std::noop_coroutine();
    return p.parent;
}

bool WaitAwaiter::await_ready() const noexcept {
    // Zero or fewer frames do not suspend at all, while seconds(0) does and goes on in a later
    // frame.
    if (kind == WaitKind::Frames) return amount <= 0;
    return false;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    Routines* r = h.promise().runner;
    auto& s = r->slots_[h.promise().slot];
    // The next resume must enter the frame that waits, which may be a sub-routine deep below root.
    s.leaf = h;
    s.kind = kind;
    s.suspendedFrame = r->time_.frameCount;
    s.suspendedPass = r->pass_;
    switch (kind) {
    case WaitKind::Seconds:
        s.until = r->time_.time + amount;
        break;
    case WaitKind::RealSeconds:
        s.until = r->time_.unscaledTime + amount;
        break;
    case WaitKind::Frames:
        // One frame awaited in frame 10 gives 11.
        s.frame = r->time_.frameCount + static_cast<int64_t>(amount);
        break;
    case WaitKind::Until:
    case WaitKind::While:
        s.predicate = std::move(predicate);
        break;
    case WaitKind::Routine:
        s.other = other;
        break;
    default:
        break;
    }
}

Routines::Routines(const Time& time) : time_(time) {}

Routines::~Routines() {
    stopEverything();
}

RoutineHandle Routines::start(SceneObject* owner, Component* starter, Routine routine) {
    if (!routine.valid()) return {};
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.root = routine.release();
    s.leaf = s.root;
    s.owner = owner;
    s.starter = starter;
    s.kind = WaitKind::None;
    s.used = true;
    s.stopped = false;
    s.root.promise().runner = this;
    s.root.promise().slot = slot;
    if (owner) ++owner->routineCount_;
    ++running_;
    // Taken before the run, which may finish the routine and raise the generation. Slot 0 at
    // generation 1 gives {1, 1}; if the routine ends at once the slot moves to 2 and the handle
    // reads as not running.
    const RoutineHandle h{slot + 1, s.generation};
    run(slot);
    return h;
}

void Routines::run(uint32_t slot) {
    // While this is set, a stop only marks the slot, since destroying a coroutine that is
    // executing is undefined.
    slots_[slot].running = true;
    slots_[slot].kind = WaitKind::None;
    std::coroutine_handle<> leaf = slots_[slot].leaf;
    leaf.resume(); // may start routines and grow slots_: no references across this
    Slot& s = slots_[slot];
    s.running = false;
    if (s.stopped || s.root.done()) release(slot);
}

void Routines::release(uint32_t slot) {
    Slot& s = slots_[slot];
    if (!s.used) return;
    // Held in locals because the slot is wiped and put on the free list before the frame dies.
    // Destructors that stop or start routines then find the slot in a consistent state.
    Routine::Handle root = s.root;
    SceneObject* owner = s.owner;
    s.root = {};
    s.leaf = {};
    s.used = false;
    s.stopped = false;
    s.owner = nullptr;
    s.starter = nullptr;
    s.predicate = nullptr;
    s.kind = WaitKind::None;
    ++s.generation;
    free_.push_back(slot);
    if (owner) --owner->routineCount_;
    --running_;
    // Destroying the frame runs its locals' destructors, which may stop other routines.
    if (root) root.destroy();
}

void Routines::stop(RoutineHandle h) {
    if (!h) return;
    const uint32_t slot = h.index - 1;
    if (slot >= slots_.size()) return;
    Slot& s = slots_[slot];
    if (!s.used || s.generation != h.generation) return;
    if (s.running)
        s.stopped = true; // its frame is on the stack: released when it returns
    else
        release(slot);
}

void Routines::stopAllOf(const SceneObject* owner) {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.used || s.owner != owner) continue;
        if (s.running)
            s.stopped = true;
        else
            release(i);
    }
}

void Routines::stopAllOf(const Component* starter) {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.used || s.starter != starter) continue;
        if (s.running)
            s.stopped = true;
        else
            release(i);
    }
}

void Routines::stopEverything() {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].used) continue;
        if (slots_[i].running)
            slots_[i].stopped = true;
        else
            release(i);
    }
}

bool Routines::isRunning(RoutineHandle h) const {
    if (!h) return false;
    const uint32_t slot = h.index - 1;
    // A routine marked stopped counts as ended even while its frame is still on the stack.
    return slot < slots_.size() && slots_[slot].used && !slots_[slot].stopped &&
           slots_[slot].generation == h.generation;
}

bool Routines::ready(const Slot& s, bool endOfFrame) const {
    // Compared by pass, not frame: a wait made during the updates can end in the same frame's late
    // pass, but one made within that pass holds until the next.
    if (s.kind == WaitKind::EndOfFrame) return endOfFrame && s.suspendedPass != pass_;
    if (endOfFrame || s.suspendedFrame >= time_.frameCount) return false;
    switch (s.kind) {
    case WaitKind::Seconds:
        return time_.time >= s.until;
    case WaitKind::RealSeconds:
        return time_.unscaledTime >= s.until;
    case WaitKind::Frames:
        return time_.frameCount >= s.frame;
    case WaitKind::Until:
        return !s.predicate || s.predicate();
    case WaitKind::While:
        return !s.predicate || !s.predicate();
    case WaitKind::Routine:
        // A null or stale handle is not running, so such a wait ends on the next frame.
        return !isRunning(s.other);
    default:
        return false;
    }
}

void Routines::resume(bool endOfFrame) {
    ++pass_;
    // Routines started during this pass ran already up to their first wait.
    const size_t count = slots_.size();
    // A freed slot below count may be reused during this pass; the frame and pass checks in ready
    // hold the newcomer back.
    for (uint32_t i = 0; i < count; ++i) {
        Slot& s = slots_[i];
        if (!s.used || s.stopped || s.running || !ready(s, endOfFrame)) continue;
        // Cleared before the run, because the routine may store the predicate of its next wait
        // here.
        s.predicate = nullptr;
        run(i);
    }
}

} // namespace eng

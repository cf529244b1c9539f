/*
 * Advances a pool of tweens and delayed calls by a time step. create fills a slot and lists it in
 * active; update moves each listed tween forward, and gotoTime turns the new time into a loop
 * position, a value and callbacks. A kill changes the slot's generation, so handles go stale at
 * once, but the slot is emptied only when an update ends. Callbacks may create or kill tweens in
 * the middle of this work, so generations are compared before a slot is used further, and
 * references to slots must survive growth of the pool. Tweens inside a sequence are controlled
 * through their outermost parent.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/tween_impl.h"

namespace eng {

namespace {

Quat quatOf(const float* r) {
    return TweenTraits<Quat>::get(r);
}

// Relative end: lanes add; rotations compose (start, then the given turn).
void addRelative(int components, const float* base, const float* by, float* out) {
    // Zero components marks a rotation, here and in applyValue. In both branches the inputs are
    // read before the output is written, since readStart passes the same array as by and out.
    if (components == 0) {
        TweenTraits<Quat>::put(quatOf(base) * quatOf(by), out);
        return;
    }
    for (int c = 0; c < components; ++c)
        out[c] = base[c] + by[c];
}

// q to the power k, for incremental rotation loops.
Quat quatPow(const Quat& q, int64_t k) {
    const float angle = glm::angle(q);
    // A turn this small has no usable axis, so the identity stands in for its powers.
    if (angle < 1e-6f) return Quat(1, 0, 0, 0);
    return glm::angleAxis(angle * static_cast<float>(k), glm::axis(q));
}

double sanitizeSeconds(float v, const char* what) {
    // Infinity, NaN and negative values become 0, so the timing code can count on finite,
    // non-negative lengths.
    if (std::isfinite(v) && v >= 0) return v;
    log::warn("tween: {} {} is not a valid number of seconds; using 0", what, v);
    return 0;
}

} // namespace

// ---- pool -------------------------------------------------------------------------

TweenSlot* TweenManager::Impl::get(TweenHandle h) {
    // Handle indices start at 1, so index 0 means no tween. A handle whose generation differs
    // belongs to an earlier user of the slot.
    if (h.index == 0 || h.index > slots.size()) return nullptr;
    TweenSlot& s = slots[h.index - 1];
    return s.alive && s.generation == h.generation ? &s : nullptr;
}

const TweenSlot* TweenManager::Impl::get(TweenHandle h) const {
    return const_cast<Impl*>(this)->get(h);
}

uint32_t TweenManager::Impl::allocate() {
    uint32_t i;
    if (!freeList.empty()) {
        i = freeList.back();
        freeList.pop_back();
    } else {
        i = static_cast<uint32_t>(slots.size());
        // Both arrays grow together, because one index addresses a slot and its extra.
        slots.grow();
        extras.grow();
    }
    slots[i].alive = true;
    ++liveCount;
    return i;
}

// Slots are emptied only here, at the end of an update, so a callback that kills its
// own tween never destroys the function it is running in.
void TweenManager::Impl::releasePending() {
    for (size_t k = 0; k < pendingFree.size(); ++k) {
        const uint32_t i = pendingFree[k];
        // The generation outlives the reset; starting over would let an old handle match the
        // slot's next tween.
        const uint32_t generation = slots[i].generation;
        slots[i] = TweenSlot{};
        slots[i].generation = generation;
        extras[i] = TweenExtra{};
        freeList.push_back(i);
    }
    pendingFree.clear();
}

uint32_t TweenManager::Impl::newSlot(TweenDef& def, bool sequence) {
    const uint32_t i = allocate();
    TweenSlot& s = slots[i];
    s.duration = sequence ? 0 : sanitizeSeconds(def.duration, "duration");
    // Stored so that applyValue multiplies instead of dividing on each frame; 0 marks a
    // zero-length tween.
    s.invDuration = s.duration > 0 ? 1 / s.duration : 0;
    s.delay = sanitizeSeconds(def.delay, "delay");
    s.loops = def.loops;
    if (s.loops == 0 || s.loops < -1) {
        log::warn("tween: loops {} is not valid (use -1 for forever); using 1", def.loops);
        s.loops = 1;
    }
    // A sequence is exempt because its duration has just been set to 0, whatever it will hold.
    if (!sequence && s.loops < 0 && s.duration <= 0) {
        log::warn("tween: a zero-length tween cannot loop forever; running it once");
        s.loops = 1;
    }
    s.ease = sequence ? Ease::Linear : def.ease;
    s.loopType = def.loopType;
    s.unscaled = def.unscaled;
    s.relative = def.relative;
    s.autoKill = def.autoKill;
    s.isSequence = sequence;
    // Lets update skip the extras of a tween that has no onUpdate.
    s.hasOnUpdate = static_cast<bool>(def.onUpdate);
    TweenExtra& x = extras[i];
    x.target = def.target;
    x.id = std::move(def.id);
    x.onStart = std::move(def.onStart);
    x.onUpdate = std::move(def.onUpdate);
    x.onStepComplete = std::move(def.onStepComplete);
    x.onComplete = std::move(def.onComplete);
    x.onKill = std::move(def.onKill);
    active.push_back(i);
    return i;
}

// ---- timing core ------------------------------------------------------------------

double TweenManager::Impl::totalLength(const TweenSlot& s) {
    // Infinity means t >= total cannot hold for a finite time, so an endless tween does not reach
    // its end by itself.
    if (s.loops < 0) return std::numeric_limits<double>::infinity();
    return s.delay + s.duration * s.loops;
}

// Maps a time, delay included, to a loop and the time inside it. With delay 1, duration 2 and 3
// loops the total is 7: t = 4 has played 3 seconds and gives loop 1, local 1, while t = 7 gives
// loop 2, local 2, finished. The end is handled first, since the division would otherwise name a
// loop 3 that does not exist.
LoopPos TweenManager::Impl::position(const TweenSlot& s, double t) {
    if (s.loops >= 0 && t >= totalLength(s)) return {s.loops - 1, s.duration, true};
    if (s.duration <= 0) return {};
    const double played = std::max(t - s.delay, 0.0);
    const auto loop = static_cast<int64_t>(std::floor(played / s.duration));
    const double local = std::clamp(played - static_cast<double>(loop) * s.duration, 0.0, s.duration);
    return {loop, local, false};
}

int64_t TweenManager::Impl::loopsDone(const TweenSlot& s, const LoopPos& p) {
    return p.finished ? s.loops : p.loop;
}

// Start values are read once, when the delay is over, so a tween begins from wherever its target
// is by then. A relative end is turned into an absolute one here; the flag keeps a second pass
// from adding the offset twice.
void TweenManager::Impl::readStart(uint32_t i) {
    TweenSlot& s = slots[i];
    if (s.valuesReady) return;
    s.valuesReady = true;
    if (s.isSequence) {
        prepareSequence(i);
        return;
    }
    if (!extras[i].read) return;
    extras[i].read(s.a);
    if (s.relative) addRelative(s.components, s.a, s.b, s.b);
}

void TweenManager::Impl::applyValue(TweenSlot& s, const LoopPos& p) {
    if (!s.apply) return;
    // A zero-length tween goes straight to its end value.
    const float t = s.duration > 0 ? static_cast<float>(p.local * s.invDuration) : 1.0f;
    // Odd loops of a yoyo run backwards, so one with 2 loops finishes on its start value.
    const bool backward = s.loopType == LoopType::Yoyo && (p.loop & 1) != 0;
    const float e = ease(s.ease, backward ? 1 - t : t);
    const int64_t shift = s.loopType == LoopType::Incremental ? p.loop : 0;
    float out[4];
    if (s.components == 0) {
        const Quat qa = quatOf(s.a), qb = quatOf(s.b);
        Quat q = glm::slerp(qa, qb, e);
        // Each finished loop adds one more full turn from a to b on top of the current rotation.
        if (shift > 0) q = quatPow(qb * glm::inverse(qa), shift) * q;
        TweenTraits<Quat>::put(q, out);
    } else {
        const float k = static_cast<float>(shift);
        // Each finished loop shifts the value by the whole distance: from 0 to 10 with linear
        // ease, halfway through loop 2, gives 0 + 10 * (0.5 + 2) = 25.
        for (int c = 0; c < s.components; ++c)
            out[c] = s.a[c] + (s.b[c] - s.a[c]) * (e + k);
    }
    s.apply(out);
}

// Moves a tween to time t and runs what that passes, in a fixed order: onStart, value or children,
// onUpdate, onStepComplete, onComplete. Any of these may kill the tween, so each step but the last
// is followed by a check of the generation taken on entry. Moving backwards stops after onUpdate.
void TweenManager::Impl::gotoTime(uint32_t i, double t) {
    TweenSlot& s = slots[i];
    TweenExtra& x = extras[i];
    const uint32_t gen = s.generation;
    auto dead = [&] { return s.generation != gen; };
    const double total = totalLength(s);
    t = std::clamp(t, 0.0, total);
    const bool toEnd = t >= total;
    // Nothing to do when the time is unchanged, except that a tween placed at its end still has to
    // report completion once.
    if (s.started && t == s.time && (!toEnd || s.atEnd)) return;
    const double old = s.time;
    const bool forward = t >= old;
    s.time = t;
    if (!toEnd) s.atEnd = false;
    // Waiting out the delay; going back into it (a sequence played backwards) shows the start.
    if (t < s.delay && (forward || !s.started)) return;

    readStart(i);
    if (!s.started) {
        s.started = true;
        if (x.onStart) {
            x.onStart();
            if (dead()) return;
        }
    }
    const LoopPos from = position(s, old), to = position(s, t);
    s.loop = to.loop;
    s.local = to.local;
    if (s.isSequence) {
        driveSequence(i, from, to);
        if (dead()) return;
    } else {
        applyValue(s, to);
    }
    if (s.hasOnUpdate) {
        x.onUpdate();
        if (dead()) return;
    }
    if (!forward) return;
    if (x.onStepComplete) {
        // One call for each loop passed, however long the step: with duration 0.5, going from 0.4
        // to 1.6 moves from loop 0 to loop 3 and calls it three times.
        for (int64_t n = loopsDone(s, to) - loopsDone(s, from); n > 0; --n) {
            x.onStepComplete();
            if (dead()) return;
        }
    }
    if (toEnd && !s.atEnd) {
        // Set before the callback, so completing the tween again from inside onComplete returns
        // early and does not repeat it.
        s.atEnd = true;
        if (x.onComplete) x.onComplete();
    }
}

void TweenManager::Impl::rewind(uint32_t i) {
    TweenSlot& s = slots[i];
    if (s.isSequence) {
        rewindEntries(i);
    } else if (s.started) {
        applyValue(s, LoopPos{});
    }
    s.time = 0;
    s.loop = 0;
    s.local = 0;
    s.atEnd = false;
}

void TweenManager::Impl::completeSlot(uint32_t i) {
    TweenSlot& s = slots[i];
    if (s.loops < 0) { // forever: the current loop becomes the last
        const int64_t loop = s.time < s.delay ? 0 : position(s, s.time).loop;
        // With duration 2 and no delay, time 5 is in loop 2, so loops becomes 3 and the tween
        // jumps to 6, the end of that loop.
        s.loops = static_cast<int32_t>(std::min<int64_t>(loop + 1, std::numeric_limits<int32_t>::max()));
    }
    gotoTime(i, totalLength(s));
}

void TweenManager::Impl::killSlot(uint32_t i) {
    TweenSlot& s = slots[i];
    if (!s.alive) return;
    s.alive = false;
    // Changing the generation makes handles stale before any onKill runs. Zero is skipped on
    // wrap-around.
    if (++s.generation == 0) s.generation = 1;
    --liveCount;
    pendingFree.push_back(i);
    activeDirty = true;
    TweenExtra& x = extras[i];
    // Children go first, so their onKill callbacks run before the one of the sequence.
    for (const SeqEntry& e : x.entries)
        if (e.child != kNoSlot) killSlot(e.child);
    if (x.onKill) x.onKill();
}

uint32_t TweenManager::Impl::root(uint32_t i) const {
    while (slots[i].parent != kNoSlot)
        i = slots[i].parent;
    return i;
}

// ---- public API -------------------------------------------------------------------

TweenManager::TweenManager(size_t reserve) : impl_(std::make_unique<Impl>()) {
    impl_->active.reserve(reserve);
    impl_->freeList.reserve(reserve);
    impl_->pendingFree.reserve(reserve);
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
TweenManager::~TweenManager() = default;

void TweenManager::update(float scaledDt, float unscaledDt) {
    Impl& m = *impl_;
    assert(!m.updating && "TweenManager::update called from inside a tween callback");
    if (m.updating) return;
    // A negative, infinite or NaN step counts as 0. Such a step still starts a tween that has no
    // delay and shows its first value.
    auto clean = [](float dt) { return std::isfinite(dt) && dt > 0 ? double(dt) : 0.0; };
    const double scaled = clean(scaledDt), unscaled = clean(unscaledDt);
    m.updating = true;
    // Tweens created by callbacks land past `count` and first run next update.
    const size_t count = m.active.size();
    for (size_t k = 0; k < count; ++k) {
        // Read by index each time, because a callback that creates a tween may reallocate the
        // list.
        const uint32_t i = m.active[k];
        TweenSlot& s = m.slots[i];
        // A finished tween without autoKill stays listed but idle until it is restarted; children
        // are moved by their sequence.
        if (!s.alive || s.paused || s.atEnd || s.parent != kNoSlot) continue;
        const double dt = s.unscaled ? unscaled : scaled;
        // Most frames of most tweens stay inside one loop: no loop arithmetic needed.
        if (s.started && !s.isSequence && dt > 0 && s.time >= s.delay && s.local + dt < s.duration) {
            s.time += dt;
            s.local += dt;
            m.applyValue(s, LoopPos{s.loop, s.local, false});
            if (s.hasOnUpdate) m.extras[i].onUpdate();
            continue;
        }
        const uint32_t gen = s.generation;
        m.gotoTime(i, s.time + dt);
        // The generation is compared first because a callback may already have killed the tween.
        if (s.generation == gen && s.atEnd && s.autoKill) m.killSlot(i);
    }
    // Keep order; drop the dead and those now owned by a sequence.
    if (m.activeDirty) {
        m.activeDirty = false;
        size_t kept = 0;
        for (const uint32_t i : m.active)
            if (m.slots[i].alive && m.slots[i].parent == kNoSlot) m.active[kept++] = i;
        m.active.resize(kept);
    }
    m.updating = false;
    // Must follow the compaction above: a freed index still listed in active would be listed twice
    // once reused, and its tween would advance twice per update.
    m.releasePending();
}

TweenHandle TweenManager::create(int components, const float* end, const float* from, ApplyFn apply,
                                 ReadFn read, TweenDef def) {
    Impl& m = *impl_;
    const bool fromMode = def.from;
    const uint32_t i = m.newSlot(def, false);
    TweenSlot& s = m.slots[i];
    s.components = static_cast<int8_t>(components);
    // Copies the full width of the slot's array whatever components says, so end and from must
    // point to that many floats.
    std::memcpy(s.b, end, sizeof s.b);
    s.apply = std::move(apply);
    TweenExtra& x = m.extras[i];
    x.read = std::move(read);
    // An explicit start is final at once. Without one, a tween with a reader waits for readStart,
    // unless def.from is set: then the given value becomes the start and the current value the
    // end. With current 10 and a relative 5, it runs from 15 back to 10.
    if (from) {
        std::memcpy(s.a, from, sizeof s.a);
        if (s.relative) addRelative(components, s.a, s.b, s.b);
        s.valuesReady = true;
    } else if (!x.read) {
        s.valuesReady = true;
    } else if (fromMode) {
        // Shown at once, so nothing flickers during the delay.
        float current[4] = {};
        x.read(current);
        if (s.relative)
            addRelative(components, current, s.b, s.a);
        else
            std::memcpy(s.a, s.b, sizeof s.a);
        std::memcpy(s.b, current, sizeof s.b);
        s.valuesReady = true;
        if (s.apply) s.apply(s.a);
    }
    return m.handleOf(i);
}

TweenHandle TweenManager::delayedCall(float seconds, std::function<void()> fn, bool unscaled,
                                      const void* target) {
    const float zero[4] = {};
    // A tween with nothing to apply, used for its timing: fn runs as onComplete. Even with 0
    // seconds it waits for an update and does not run inside this call.
    return create(1, zero, zero, nullptr, nullptr,
                  TweenDef{.duration = seconds,
                           .ease = Ease::Linear,
                           .unscaled = unscaled,
                           .target = target,
                           .onComplete = std::move(fn)});
}

void TweenManager::kill(TweenHandle h, bool complete) {
    Impl& m = *impl_;
    const TweenSlot* s = m.get(h);
    // A tween owned by a sequence cannot be killed on its own; the sequence still refers to its
    // slot.
    if (!s || s->parent != kNoSlot) return;
    const uint32_t i = h.index - 1;
    if (complete) m.completeSlot(i);
    // Looked up again because a callback run by completeSlot may have killed the tween already.
    if (m.get(h)) m.killSlot(i);
}

void TweenManager::complete(TweenHandle h) {
    Impl& m = *impl_;
    const TweenSlot* s = m.get(h);
    if (!s || s->parent != kNoSlot) return;
    const uint32_t i = h.index - 1;
    m.completeSlot(i);
    if (const TweenSlot* after = m.get(h); after && after->autoKill) m.killSlot(i);
}

namespace {
// Applies `act` to the outermost tween holding each slot that matches, once per
// outermost tween. Only slots that exist now are visited: tweens created by the
// callbacks this runs are left alone.
template <typename Match, typename Act> int forEachRoot(TweenManager::Impl& m, Match match, Act act) {
    int count = 0;
    const size_t n = m.slots.size();
    for (size_t i = 0; i < n; ++i) {
        // A matching child selects its whole sequence. After a kill the other members are no
        // longer alive, so they are skipped and the sequence counts once.
        if (!m.slots[i].alive || !match(m.extras[i])) continue;
        if (act(m.root(static_cast<uint32_t>(i)))) ++count;
    }
    return count;
}
} // namespace

int TweenManager::killAll(const void* target, bool complete) {
    if (!target) return 0;
    return forEachRoot(
        *impl_, [target](const TweenExtra& x) { return x.target == target; },
        [&](uint32_t r) {
            kill(impl_->handleOf(r), complete);
            return true;
        });
}

int TweenManager::killTargets(const std::unordered_set<const void*>& targets) {
    if (targets.empty()) return 0;
    // One pass over the pool serves the whole set, instead of one pass per target.
    return forEachRoot(
        *impl_, [&targets](const TweenExtra& x) { return x.target && targets.count(x.target) != 0; },
        [&](uint32_t r) {
            kill(impl_->handleOf(r), false);
            return true;
        });
}

int TweenManager::killById(std::string_view id, bool complete) {
    return forEachRoot(
        *impl_, [id](const TweenExtra& x) { return x.id == id; },
        [&](uint32_t r) {
            kill(impl_->handleOf(r), complete);
            return true;
        });
}

void TweenManager::killAll() {
    Impl& m = *impl_;
    const size_t n = m.slots.size();
    // Only outermost tweens are visited, since killSlot takes their children along. onKill runs,
    // onComplete does not.
    for (size_t i = 0; i < n; ++i)
        if (m.slots[i].alive && m.slots[i].parent == kNoSlot) m.killSlot(static_cast<uint32_t>(i));
}

int TweenManager::pauseAll(const void* target) {
    if (!target) return 0;
    return forEachRoot(
        *impl_, [target](const TweenExtra& x) { return x.target == target; },
        [&](uint32_t r) {
            // Counts only tweens that were still running, so a sequence matched through several
            // children is counted once.
            const bool changed = !impl_->slots[r].paused;
            impl_->slots[r].paused = true;
            return changed;
        });
}

int TweenManager::playAll(const void* target) {
    if (!target) return 0;
    return forEachRoot(
        *impl_, [target](const TweenExtra& x) { return x.target == target; },
        [&](uint32_t r) {
            const bool changed = impl_->slots[r].paused;
            impl_->slots[r].paused = false;
            return changed;
        });
}

void TweenManager::pause(TweenHandle h) {
    if (TweenSlot* s = impl_->get(h); s && s->parent == kNoSlot) s->paused = true;
}

void TweenManager::play(TweenHandle h) {
    if (TweenSlot* s = impl_->get(h); s && s->parent == kNoSlot) s->paused = false;
}

void TweenManager::restart(TweenHandle h) {
    TweenSlot* s = impl_->get(h);
    if (!s || s->parent != kNoSlot) return;
    // Rewinding also clears atEnd, which is what makes update pick up a finished tween again.
    impl_->rewind(h.index - 1);
    s->paused = false;
}

bool TweenManager::isActive(TweenHandle h) const {
    return impl_->get(h) != nullptr;
}

bool TweenManager::isPlaying(TweenHandle h) const {
    const TweenSlot* s = impl_->get(h);
    return s && !s->paused && !s->atEnd;
}

float TweenManager::elapsed(TweenHandle h) const {
    const TweenSlot* s = impl_->get(h);
    // Includes the delay and the loops already played, whereas duration() below gives the length
    // of a single loop without the delay.
    return s ? static_cast<float>(s->time) : 0.0f;
}

float TweenManager::duration(TweenHandle h) const {
    const TweenSlot* s = impl_->get(h);
    return s ? static_cast<float>(s->duration) : 0.0f;
}

int TweenManager::completedLoops(TweenHandle h) const {
    const TweenSlot* s = impl_->get(h);
    if (!s || !s->started) return 0;
    return static_cast<int>(Impl::loopsDone(*s, Impl::position(*s, s->time)));
}

size_t TweenManager::activeCount() const {
    return impl_->liveCount;
}

} // namespace eng

#pragma once
// Tweens: values moved over time with an ease, loops, delays, callbacks and sequences.
// Independent of the object model: a tween writes through a setter (or a pointer) and
// carries an opaque target identity used to kill or pause everything on one object.
//
//   TweenManager tweens;
//   tweens.to(&alpha, 0.0f, {.duration = 0.3f});                       // pointer, target = &alpha
//   tweens.to([&] { return t.scale(); }, [&](const Vec3& s) { t.setScale(s); }, Vec3(1),
//             {.duration = 0.5f, .ease = Ease::OutBack, .target = &t});
//   tweens.tweenValue(1.0f, 0.0f, 5.0f, [&](float v) { ring.fill = v; }, {.ease = Ease::Linear});
//   tweens.delayedCall(2.0f, [&] { button.show(); });
//   tweens.sequence({.target = &label})
//       .append(tweens.to(&scale, 1.3f, {.duration = 0.3f, .ease = Ease::OutBack}))
//       .appendInterval(1.0f)
//       .append(tweens.to(&scale, 0.0f, {.duration = 0.3f, .ease = Ease::InBack}))
//       .appendCallback([&] { group.hide(); });
//   tweens.killAll(&t);                                                // stop tweens on t
//
// TweenDef is filled with designated initialisers, so its fields must be named in the
// order declared below.
//
// Timing rules callers rely on:
// - update(scaledDt, unscaledDt) runs once per frame; tweens advance in creation order.
//   A tween created during update (in any callback) first advances on the next update.
// - Scaled tweens use scaledDt (time scale 0 freezes them); unscaled ones use unscaledDt.
// - A tween's start value is read when it starts, after its delay (so relative moves
//   add to where the value is then). A `from` tween reads and shows its from value at
//   creation, so nothing flickers during its delay.
// - Duration 0 completes on the first update with the end value, even when dt is 0.
// - At an exact loop boundary the next loop has begun (a restart loop shows its start).
// - Callback order within one update: onStart (once, first time it runs), onUpdate,
//   onStepComplete (once per finished loop), onComplete, then onKill when it is
//   released. kill() without complete runs onKill only and leaves the value where it is.
// - Killing any tween (itself included) from any callback is safe; handles go stale at
//   once and stale handles are harmless no-ops everywhere.
// - A tween put into a sequence belongs to it: the sequence drives it, kills it, and
//   ignores its unscaled flag; kill/complete/pause on the nested handle are ignored.
//   Restart loops of a sequence set its tweens back to their start values (latest
//   first); yoyo loops play them backwards, and its callbacks run on forward passes only.
//   killAll(target) / pauseAll(target) act on the outermost sequence holding a tween
//   with that target, so nothing writes into a destroyed object.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>

#include "engine/core/ease.h"
#include "engine/core/math.h"

namespace eng {

// Index + generation; the default (zero) handle is null.
struct TweenHandle {
    uint32_t index = 0; // slot + 1
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const TweenHandle&) const = default;
};

enum class LoopType : uint8_t {
    Restart,     // every loop runs start -> end
    Yoyo,        // odd loops run back end -> start (the ease played in reverse)
    Incremental, // every loop starts where the last one ended
};

struct TweenDef {
    float duration = 1.0f;     // seconds per loop; sequences take theirs from their contents
    Ease ease = Ease::OutQuad; // not used by sequences
    float delay = 0.0f;        // seconds before the first loop
    int loops = 1;             // number of loops; -1 = forever
    LoopType loopType = LoopType::Restart;
    bool relative = false; // end = start + value (rotations: start * value)
    bool from = false;     // run from the given value to the current one
    bool unscaled = false; // advance on unscaled time
    bool autoKill = true;  // false: stays alive at its end, and restart() replays it
    const void* target = nullptr;
    std::string id; // optional name, for killById
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;
};

// The value types a tween can move.
template <typename T> struct TweenTraits;
template <> struct TweenTraits<float> {
    static constexpr int n = 1;
    static void put(const float& v, float* o) { o[0] = v; }
    static float get(const float* r) { return r[0]; }
};
template <> struct TweenTraits<Vec2> {
    static constexpr int n = 2;
    static void put(const Vec2& v, float* o) { o[0] = v.x, o[1] = v.y; }
    static Vec2 get(const float* r) { return {r[0], r[1]}; }
};
template <> struct TweenTraits<Vec3> {
    static constexpr int n = 3;
    static void put(const Vec3& v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
    static Vec3 get(const float* r) { return {r[0], r[1], r[2]}; }
};
template <> struct TweenTraits<Vec4> {
    static constexpr int n = 4;
    static void put(const Vec4& v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z, o[3] = v.w; }
    static Vec4 get(const float* r) { return {r[0], r[1], r[2], r[3]}; }
};
template <> struct TweenTraits<Color> {
    static constexpr int n = 4;
    static void put(const Color& v, float* o) { o[0] = v.r, o[1] = v.g, o[2] = v.b, o[3] = v.a; }
    static Color get(const float* r) { return {r[0], r[1], r[2], r[3]}; }
};
template <> struct TweenTraits<Quat> { // slerped; n = 0 marks the rotation kind
    static constexpr int n = 0;
    static void put(const Quat& q, float* o) { o[0] = q.x, o[1] = q.y, o[2] = q.z, o[3] = q.w; }
    static Quat get(const float* r) { return Quat(r[3], r[0], r[1], r[2]); }
};

template <typename T>
concept TweenValue = requires {
    TweenTraits<T>::n;
};

class TweenManager;

// Builds a sequence; every call returns *this. Entries may be added until the
// sequence first runs (the next update). Times are seconds from the sequence's start.
class Sequence {
  public:
    Sequence(TweenManager& tweens, TweenHandle handle) : tweens_(&tweens), handle_(handle) {}
    Sequence& append(TweenHandle tween); // after everything so far
    Sequence& join(TweenHandle tween);   // with the previously added tween
    Sequence& insert(float atSeconds, TweenHandle tween);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> fn);
    Sequence& insertCallback(float atSeconds, std::function<void()> fn);
    TweenHandle handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }

  private:
    TweenManager* tweens_;
    TweenHandle handle_;
};

class TweenManager {
  public:
    // Writes a tween's current value (n floats, or a quaternion as x, y, z, w).
    using ApplyFn = std::function<void(const float*)>;
    using ReadFn = std::function<void(float*)>;

    explicit TweenManager(size_t reserve = 256);
    ~TweenManager(); // releases everything without running callbacks
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every running tween; call once per frame (seconds).
    void update(float scaledDt, float unscaledDt);

    // Tween through a getter and a setter (callables) to `end`.
    template <TweenValue T, typename Get, typename Set>
    TweenHandle to(Get&& get, Set&& set, const T& end, TweenDef def = {}) {
        float raw[4] = {};
        TweenTraits<T>::put(end, raw);
        return create(
            kindOf<T>(), raw, nullptr,
            [s = std::forward<Set>(set)](const float* v) { s(TweenTraits<T>::get(v)); },
            [g = std::forward<Get>(get)](float* out) { TweenTraits<T>::put(g(), out); }, std::move(def));
    }
    // Tween a plain value in place; the target defaults to the value's address.
    template <TweenValue T> TweenHandle to(T* value, const std::type_identity_t<T>& end, TweenDef def = {}) {
        if (!def.target) def.target = value;
        return to([value] { return *value; }, [value](const T& v) { *value = v; }, end, std::move(def));
    }
    // Rotation through Euler degrees, so it can turn more than 360 degrees; get/set
    // take a Quat. With relative, {0, 0, 360} is one full turn about z.
    template <typename Get, typename Set>
    TweenHandle rotateEuler(Get&& get, Set&& set, const Vec3& endDegrees, TweenDef def = {}) {
        float raw[4] = {endDegrees.x, endDegrees.y, endDegrees.z, 0};
        return create(
            3, raw, nullptr,
            [s = std::forward<Set>(set)](const float* v) { s(eulerDegrees(Vec3(v[0], v[1], v[2]))); },
            [g = std::forward<Get>(get)](float* out) {
                const Vec3 e = toEulerDegrees(g());
                out[0] = e.x, out[1] = e.y, out[2] = e.z;
            },
            std::move(def));
    }
    // A free value from `from` to `to`, handed to onUpdate(value) every update. The
    // `duration` argument replaces def.duration; def.from is not used.
    template <TweenValue T, typename F>
    TweenHandle tweenValue(const T& from, const T& to, float duration, F&& onUpdate, TweenDef def = {}) {
        float a[4] = {}, b[4] = {};
        TweenTraits<T>::put(from, a);
        TweenTraits<T>::put(to, b);
        def.duration = duration;
        def.from = false;
        return create(
            kindOf<T>(), b, a, [f = std::forward<F>(onUpdate)](const float* v) { f(TweenTraits<T>::get(v)); },
            nullptr, std::move(def));
    }
    // Runs fn after `seconds`; a tween with no value (kill it to cancel).
    TweenHandle delayedCall(float seconds, std::function<void()> fn, bool unscaled = false,
                            const void* target = nullptr);

    // An empty sequence; def.duration, ease, relative and from are not used.
    Sequence sequence(TweenDef def = {});
    void append(TweenHandle seq, TweenHandle tween);
    void join(TweenHandle seq, TweenHandle tween);
    void insert(TweenHandle seq, float atSeconds, TweenHandle tween);
    void appendInterval(TweenHandle seq, float seconds);
    void appendCallback(TweenHandle seq, std::function<void()> fn);
    void insertCallback(TweenHandle seq, float atSeconds, std::function<void()> fn);

    // complete = true jumps to the end value and runs onComplete first.
    void kill(TweenHandle h, bool complete = false);
    // Every tween (or outermost sequence) with this target; a null target does nothing.
    // Returns how many were killed.
    int killAll(const void* target, bool complete = false);
    // Kills, without completing, every tween whose target is in the set (destroyed objects).
    int killTargets(const std::unordered_set<const void*>& targets);
    int killById(std::string_view id, bool complete = false);
    void killAll(); // everything; onKill runs, onComplete does not
    // Jumps to the end (the end of the current loop when looping forever), runs the
    // callbacks on the way, and releases it unless autoKill is off.
    void complete(TweenHandle h);
    void pause(TweenHandle h);
    void play(TweenHandle h);
    // Back to the start (delay included) and playing; start values are kept.
    void restart(TweenHandle h);
    int pauseAll(const void* target);
    int playAll(const void* target);

    bool isActive(TweenHandle h) const;  // alive (a finished autoKill = false tween is too)
    bool isPlaying(TweenHandle h) const; // alive, not paused, not at its end
    float elapsed(TweenHandle h) const;  // seconds played, delay included; 0 when stale
    float duration(TweenHandle h) const; // seconds of one loop; 0 when stale
    int completedLoops(TweenHandle h) const;
    size_t activeCount() const; // live tweens, nested ones included

    struct Impl;

  private:
    template <typename T> static int kindOf() { return TweenTraits<T>::n; }
    // components: 1..4 for float lanes, 0 for a quaternion. `from` null: read at start.
    TweenHandle create(int components, const float* end, const float* from, ApplyFn apply, ReadFn read,
                       TweenDef def);

    std::unique_ptr<Impl> impl_;
};

} // namespace eng

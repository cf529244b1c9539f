#pragma once
// Inside the tween manager: the slot pool and the timing core shared by tween.cpp
// (pool, frame update, controls) and tween_sequence.cpp (building and driving
// sequences). Not for use outside the tween module.
#include <deque>
#include <vector>

#include "engine/core/tween.h"

namespace eng {

inline constexpr uint32_t kNoSlot = 0xffffffffu;

// One thing placed in a sequence: a nested tween or a callback.
struct SeqEntry {
    double start = 0;        // seconds from the sequence's start
    double length = 0;       // the nested tween's delay + loops x duration; 0 for callbacks
    uint32_t child = kNoSlot;  // slot of the nested tween; kNoSlot for a callback
    bool passed = false;     // the playhead has reached it in this loop
    std::function<void()> callback;
};

struct TweenSlot {
    // Hot: read every update.
    double time = 0;         // seconds played, delay included
    double duration = 0;     // seconds per loop (double: sequence times add up exactly)
    double delay = 0;
    int32_t loops = 1;       // -1 = forever
    uint32_t generation = 1;
    uint32_t parent = kNoSlot;  // owning sequence
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int8_t components = 1;   // 1..4 float lanes, 0 = quaternion
    bool alive = false;
    bool started = false;    // onStart has run
    bool valuesReady = false;  // start and end are known
    bool atEnd = false;      // reached its end playing forward
    bool paused = false;
    bool unscaled = false;
    bool relative = false;
    bool autoKill = true;
    bool isSequence = false;
    float a[4] = {};         // start of the first loop
    float b[4] = {};         // end of the first loop (the raw end value until ready)
    TweenManager::ApplyFn apply;
    std::function<void()> onUpdate;
    // Cold.
    TweenManager::ReadFn read;
    std::function<void()> onStart, onStepComplete, onComplete, onKill;
    const void* target = nullptr;
    std::string id;
    // Sequences only.
    std::vector<SeqEntry> entries;
    double seqCursor = 0;     // where append puts the next entry
    double seqLastStart = 0;  // where join puts the next entry
};

// Where a tween is within its loops.
struct LoopPos {
    int64_t loop = 0;
    double local = 0;  // seconds into that loop
    bool finished = false;
};

struct TweenManager::Impl {
    std::deque<TweenSlot> slots;  // a deque: slots stay put while callbacks create more
    std::vector<uint32_t> freeList;
    std::vector<uint32_t> active;  // top-level tweens in creation order
    std::vector<uint32_t> pendingFree;
    size_t liveCount = 0;
    bool updating = false;

    TweenSlot* get(TweenHandle h);
    const TweenSlot* get(TweenHandle h) const;
    TweenHandle handleOf(uint32_t i) const { return {i + 1, slots[i].generation}; }
    uint32_t allocate();
    void releasePending();

    static double totalLength(const TweenSlot& s);
    // Position at time t (delay included); finished once t reaches totalLength.
    static LoopPos position(const TweenSlot& s, double t);
    static int64_t loopsDone(const TweenSlot& s, const LoopPos& p);
    void readStart(TweenSlot& s);
    void applyValue(TweenSlot& s, const LoopPos& p);

    // Moves slot i to time t (delay included), running its callbacks. Safe when a
    // callback kills it.
    void gotoTime(uint32_t i, double t);
    void rewind(uint32_t i);
    void completeSlot(uint32_t i);
    void killSlot(uint32_t i);
    uint32_t newSlot(TweenDef& def, bool sequence);
    uint32_t root(uint32_t i) const;

    // Sequences (tween_sequence.cpp).
    TweenSlot* buildable(TweenHandle seq);
    void addEntry(TweenHandle seq, double at, TweenHandle tween, std::function<void()> fn, bool advanceCursor);
    void prepareSequence(TweenSlot& s);
    void driveSequence(uint32_t i, const LoopPos& from, const LoopPos& to);
    void drive(uint32_t i, double from, double to);
    void rewindEntries(TweenSlot& s);
};

} // namespace eng

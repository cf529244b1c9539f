#pragma once
// Inside the tween manager: the slot pool and the timing core shared by tween.cpp
// (pool, frame update, controls) and tween_sequence.cpp (building and driving
// sequences). Not for use outside the tween module.
#include <memory>
#include <vector>

#include "engine/core/tween.h"

namespace eng {

inline constexpr uint32_t kNoSlot = 0xffffffffu;

// One thing placed in a sequence: a nested tween or a callback.
struct SeqEntry {
    double start = 0;         // seconds from the sequence's start
    double length = 0;        // the nested tween's delay + loops x duration; 0 for callbacks
    uint32_t child = kNoSlot; // slot of the nested tween; kNoSlot for a callback
    bool passed = false;      // the playhead has reached it in this loop
    std::function<void()> callback;
};

// What the frame sweep reads, kept within two cache lines; the rest is in TweenExtra.
struct TweenSlot {
    double time = 0;     // seconds played, delay included
    double local = 0;    // seconds into the current loop, once started
    int64_t loop = 0;    // the current loop, once started
    double duration = 0; // seconds per loop (double: sequence times add up exactly)
    double delay = 0;
    float invDuration = 0; // 1 / duration, 0 for zero-length tweens
    int32_t loops = 1;     // -1 = forever
    float a[4] = {};       // start of the first loop
    float b[4] = {};       // end of the first loop (the raw end value until ready)
    TweenManager::ApplyFn apply;
    uint32_t generation = 1;
    uint32_t parent = kNoSlot; // owning sequence
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int8_t components = 1; // 1..4 float lanes, 0 = quaternion
    bool alive : 1 = false;
    bool started : 1 = false;     // onStart has run
    bool valuesReady : 1 = false; // start and end are known
    bool atEnd : 1 = false;       // reached its end playing forward
    bool paused : 1 = false;
    bool unscaled : 1 = false;
    bool relative : 1 = false;
    bool autoKill : 1 = true;
    bool isSequence : 1 = false;
    bool hasOnUpdate : 1 = false;
};

static_assert(sizeof(TweenSlot) <= 128, "keep the swept part of a tween within two cache lines");

struct TweenExtra {
    TweenManager::ReadFn read;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    const void* target = nullptr;
    std::string id;
    // Sequences only.
    std::vector<SeqEntry> entries;
    double seqCursor = 0;    // where append puts the next entry
    double seqLastStart = 0; // where join puts the next entry
};

// Where a tween is within its loops.
struct LoopPos {
    int64_t loop = 0;
    double local = 0; // seconds into that loop
    bool finished = false;
};

// Elements in fixed chunks: contiguous for the update sweep, and they stay put while
// callbacks create more.
template <typename T> class StablePool {
  public:
    T& operator[](size_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const T& operator[](size_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    size_t size() const { return size_; }
    void grow() {
        if (size_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique<T[]>(kChunk));
        ++size_;
    }

  private:
    static constexpr size_t kChunk = 256;
    std::vector<std::unique_ptr<T[]>> chunks_;
    size_t size_ = 0;
};

struct TweenManager::Impl {
    StablePool<TweenSlot> slots;
    StablePool<TweenExtra> extras; // same index as slots
    std::vector<uint32_t> freeList;
    std::vector<uint32_t> active; // top-level tweens in creation order
    std::vector<uint32_t> pendingFree;
    size_t liveCount = 0;
    bool updating = false;
    bool activeDirty = false; // something in `active` died or joined a sequence

    TweenSlot* get(TweenHandle h);
    const TweenSlot* get(TweenHandle h) const;
    TweenHandle handleOf(uint32_t i) const { return {i + 1, slots[i].generation}; }
    uint32_t allocate();
    void releasePending();

    static double totalLength(const TweenSlot& s);
    // Position at time t (delay included); finished once t reaches totalLength.
    static LoopPos position(const TweenSlot& s, double t);
    static int64_t loopsDone(const TweenSlot& s, const LoopPos& p);
    void readStart(uint32_t i);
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
    void addEntry(TweenHandle seq, double at, TweenHandle tween, std::function<void()> fn,
                  bool advanceCursor);
    void prepareSequence(uint32_t i);
    void driveSequence(uint32_t i, const LoopPos& from, const LoopPos& to);
    void drive(uint32_t i, double from, double to);
    void rewindEntries(uint32_t i);
};

} // namespace eng

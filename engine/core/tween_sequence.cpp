// Sequences: building them, and driving their nested tweens from the sequence's own
// playhead. A sequence has no ease; its loops, delay and callbacks work as a tween's.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/tween_impl.h"

namespace eng {

// ---- building ---------------------------------------------------------------------

TweenSlot* TweenManager::Impl::buildable(TweenHandle seq) {
    TweenSlot* s = get(seq);
    if (!s) return nullptr; // stale: a quiet no-op
    if (!s->isSequence) {
        log::warn("tween: adding to something that is not a sequence; ignored");
        return nullptr;
    }
    if (s->started || s->time > 0 || s->parent != kNoSlot) {
        log::warn("tween: a sequence cannot change once it runs or is nested; ignored");
        return nullptr;
    }
    return s;
}

void TweenManager::Impl::addEntry(TweenHandle seq, double at, TweenHandle tween, std::function<void()> fn,
                                  bool advanceCursor) {
    TweenSlot* s = buildable(seq);
    if (!s) return;
    TweenExtra& x = extras[seq.index - 1];
    if (!(at >= 0)) {
        log::warn("tween: sequence time {} is not valid; using 0", at);
        at = 0;
    }
    SeqEntry e;
    e.start = advanceCursor ? x.seqCursor : at;
    if (tween) {
        TweenSlot* c = get(tween);
        if (!c) return;
        if (c == s || c->parent != kNoSlot || c->started || c->time > 0) {
            log::warn("tween: only a fresh tween that is in no sequence can be added to one; ignored");
            return;
        }
        if (c->loops < 0) {
            log::warn("tween: a tween looping forever cannot sit in a sequence; running it once");
            c->loops = 1;
        }
        c->parent = seq.index - 1;
        activeDirty = true;
        e.child = tween.index - 1;
        e.length = totalLength(*c);
    } else {
        e.callback = std::move(fn);
    }
    x.seqLastStart = e.start;
    x.seqCursor = std::max(x.seqCursor, e.start + e.length);
    s->duration = x.seqCursor;
    x.entries.push_back(std::move(e));
}

void TweenManager::Impl::prepareSequence(uint32_t i) {
    TweenSlot& s = slots[i];
    std::vector<SeqEntry>& entries = extras[i].entries;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SeqEntry& x, const SeqEntry& y) { return x.start < y.start; });
    if (s.loops < 0 && s.duration <= 0) {
        log::warn("tween: an empty sequence cannot loop forever; running it once");
        s.loops = 1;
    }
}

Sequence TweenManager::sequence(TweenDef def) {
    const uint32_t i = impl_->newSlot(def, true);
    return Sequence(*this, impl_->handleOf(i));
}

void TweenManager::append(TweenHandle seq, TweenHandle tween) {
    if (tween) impl_->addEntry(seq, 0, tween, nullptr, true);
}

void TweenManager::join(TweenHandle seq, TweenHandle tween) {
    if (impl_->get(seq) && tween)
        impl_->addEntry(seq, impl_->extras[seq.index - 1].seqLastStart, tween, nullptr, false);
}

void TweenManager::insert(TweenHandle seq, float atSeconds, TweenHandle tween) {
    if (tween) impl_->addEntry(seq, atSeconds, tween, nullptr, false);
}

void TweenManager::appendInterval(TweenHandle seq, float seconds) {
    TweenSlot* s = impl_->buildable(seq);
    if (!s) return;
    if (!(seconds >= 0)) {
        log::warn("tween: interval {} is not valid; ignored", seconds);
        return;
    }
    TweenExtra& x = impl_->extras[seq.index - 1];
    x.seqLastStart = x.seqCursor;
    x.seqCursor += seconds;
    s->duration = x.seqCursor;
}

void TweenManager::appendCallback(TweenHandle seq, std::function<void()> fn) {
    impl_->addEntry(seq, 0, {}, std::move(fn), true);
}

void TweenManager::insertCallback(TweenHandle seq, float atSeconds, std::function<void()> fn) {
    impl_->addEntry(seq, atSeconds, {}, std::move(fn), false);
}

Sequence& Sequence::append(TweenHandle tween) {
    return tweens_->append(handle_, tween), *this;
}
Sequence& Sequence::join(TweenHandle tween) {
    return tweens_->join(handle_, tween), *this;
}
Sequence& Sequence::insert(float atSeconds, TweenHandle tween) {
    return tweens_->insert(handle_, atSeconds, tween), *this;
}
Sequence& Sequence::appendInterval(float seconds) {
    return tweens_->appendInterval(handle_, seconds), *this;
}
Sequence& Sequence::appendCallback(std::function<void()> fn) {
    return tweens_->appendCallback(handle_, std::move(fn)), *this;
}
Sequence& Sequence::insertCallback(float atSeconds, std::function<void()> fn) {
    return tweens_->insertCallback(handle_, atSeconds, std::move(fn)), *this;
}

// ---- driving ----------------------------------------------------------------------

// Walks the loops between two positions. Restart (and incremental) loops rewind the
// contents at each new loop; yoyo loops play them backwards on odd loops.
void TweenManager::Impl::driveSequence(uint32_t i, const LoopPos& from, const LoopPos& to) {
    TweenSlot& s = slots[i];
    const uint32_t gen = s.generation;
    const double length = s.duration;
    const bool yoyo = s.loopType == LoopType::Yoyo;
    auto playhead = [&](int64_t loop, double local) { return yoyo && (loop & 1) ? length - local : local; };
    const bool forward = to.loop > from.loop || (to.loop == from.loop && to.local >= from.local);
    if (forward) {
        for (int64_t loop = from.loop; loop <= to.loop && s.generation == gen; ++loop) {
            if (loop > from.loop && !yoyo) rewindEntries(i);
            const double a = loop == from.loop ? from.local : 0;
            const double b = loop == to.loop ? to.local : length;
            drive(i, playhead(loop, a), playhead(loop, b));
        }
    } else {
        for (int64_t loop = from.loop; loop >= to.loop && s.generation == gen; --loop) {
            // Back across a restart: the contents jump to where the earlier loop ended.
            if (loop < from.loop && !yoyo) drive(i, 0, length);
            const double a = loop == from.loop ? from.local : length;
            const double b = loop == to.loop ? to.local : 0;
            if (s.generation == gen) drive(i, playhead(loop, a), playhead(loop, b));
        }
    }
}

// Moves the playhead within one loop. Forward: entries up to `to` in time order, each
// nested tween set to its own time, callbacks run once. Backward: nested tweens are
// set back in reverse order; callbacks run on forward passes only.
void TweenManager::Impl::drive(uint32_t i, double from, double to) {
    TweenSlot& s = slots[i];
    std::vector<SeqEntry>& entries = extras[i].entries;
    const uint32_t gen = s.generation;
    if (to >= from) {
        for (SeqEntry& e : entries) {
            if (e.start > to) break;
            if (e.child == kNoSlot) {
                if (!e.passed) {
                    e.passed = true;
                    if (e.callback) e.callback();
                }
            } else {
                e.passed = true;
                // Compared as the end was summed, so the last entry finishes exactly.
                gotoTime(e.child, to >= e.start + e.length ? e.length : to - e.start);
            }
            if (s.generation != gen) return;
        }
        return;
    }
    for (size_t k = entries.size(); k-- > 0;) {
        SeqEntry& e = entries[k];
        if (!e.passed) continue;
        if (e.child != kNoSlot) gotoTime(e.child, std::clamp(to - e.start, 0.0, e.length));
        if (to < e.start) e.passed = false;
        if (s.generation != gen) return;
    }
}

// Back to the start of a loop, latest entries first, so that the earliest start
// value of a property shared by several entries is the one left showing.
void TweenManager::Impl::rewindEntries(uint32_t i) {
    std::vector<SeqEntry>& entries = extras[i].entries;
    for (size_t k = entries.size(); k-- > 0;) {
        SeqEntry& e = entries[k];
        if (e.passed && e.child != kNoSlot) rewind(e.child);
        e.passed = false;
    }
}

} // namespace eng

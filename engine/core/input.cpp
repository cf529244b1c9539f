/*
 * Turns queued events into one consistent state per frame. The queue calls only append; beginFrame
 * first drops the previous frame's edges and deltas, then replays the queue in arrival order.
 * Touches and the mouse share a single pointer, and pointerTouchId_ says which touch owns it, or
 * -1 when none does.
 */
#include "engine/core/input.h"

#include <algorithm>

namespace eng {

void Input::queueTouch(Phase phase, Vec2 pixels, int id) {
    queue_.push_back({Event::Kind::Touch, phase, pixels, id, {}, {}});
}

void Input::queueMouse(int button, Phase phase, Vec2 pixels) {
    // For a mouse event the id field carries the button number.
    queue_.push_back({Event::Kind::Mouse, phase, pixels, button, {}, {}});
}

void Input::queueKey(const std::string& key, Phase phase) {
    queue_.push_back({Event::Kind::Key, phase, {}, 0, key, {}});
}

void Input::queueScroll(Vec2 delta, Vec2 pixels) {
    queue_.push_back({Event::Kind::Scroll, Phase::Move, pixels, 0, {}, delta});
}

// Held keys, buttons and touches vanish without an up edge. The pointer's position and the screen
// size stay.
void Input::clear() {
    queue_.clear();
    touches_.clear();
    keysHeld_.clear();
    keysDown_.clear();
    keysUp_.clear();
    for (int i = 0; i < 3; ++i)
        mouseHeld_[i] = mouseDown_[i] = mouseUp_[i] = false;
    pointerHeld_ = pointerPressed_ = pointerReleased_ = false;
    pointerTouchId_ = -1;
    scroll_ = {0, 0};
}

void Input::beginFrame() {
    // Last frame's ended touches and edges go away.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return t.ended; }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.began = false;
        t.delta = {0, 0};
    }
    keysDown_.clear();
    keysUp_.clear();
    for (int i = 0; i < 3; ++i)
        mouseDown_[i] = mouseUp_[i] = false;
    pointerPressed_ = pointerReleased_ = false;
    scroll_ = {0, 0};
    // Kept so that pointerDelta_ spans the whole frame, however many events move the pointer.
    const Vec2 before = pointer_;

    for (const Event& e : queue_) {
        switch (e.kind) {
        case Event::Kind::Touch: {
            auto it =
                std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.id; });
            if (e.phase == Phase::Down) {
                if (it == touches_.end() || it->ended) {
                    touches_.push_back(Touch{e.id, e.pos, {0, 0}, true, false});
                } else {
                    // A repeated Down for a finger already touching only moves it.
                    it->position = e.pos;
                }
                // The pointer goes to a touch only while no other touch owns it and mouse button 0
                // is up. A finger already down does not inherit it when the owner lifts; that
                // takes a new Down.
                if (pointerTouchId_ < 0 && !mouseHeld_[0]) {
                    pointerTouchId_ = e.id;
                    pointerHeld_ = pointerPressed_ = true;
                    pointer_ = pointerPress_ = e.pos;
                }
            } else if (it != touches_.end()) {
                // Moves add up within a frame: x going 10, 14, 20 gives a delta of 10.
                it->delta += e.pos - it->position;
                it->position = e.pos;
                if (e.phase == Phase::Up) it->ended = true;
                if (e.id == pointerTouchId_) {
                    pointer_ = e.pos;
                    if (e.phase == Phase::Up) {
                        // A tap that fits in one frame leaves pressed and released both true, and
                        // held false.
                        pointerHeld_ = false;
                        pointerReleased_ = true;
                        pointerTouchId_ = -1;
                    }
                }
            }
            break;
        }
        case Event::Kind::Mouse: {
            const int b = e.id;
            // Moves are handled before the button check, as they need no valid button. While a
            // touch owns the pointer they are ignored.
            if (e.phase == Phase::Move) {
                if (pointerTouchId_ < 0) pointer_ = e.pos;
                break;
            }
            if (b < 0 || b > 2) break;
            // The held check makes repeated Downs, and Ups without a Down, produce no edge.
            if (e.phase == Phase::Down && !mouseHeld_[b]) {
                mouseHeld_[b] = mouseDown_[b] = true;
                if (b == 0 && pointerTouchId_ < 0) {
                    pointerHeld_ = pointerPressed_ = true;
                    pointer_ = pointerPress_ = e.pos;
                }
            } else if (e.phase == Phase::Up && mouseHeld_[b]) {
                mouseHeld_[b] = false;
                mouseUp_[b] = true;
                if (b == 0 && pointerTouchId_ < 0) {
                    pointerHeld_ = false;
                    pointerReleased_ = true;
                    pointer_ = e.pos;
                }
            }
            break;
        }
        case Event::Kind::Scroll:
            // Deltas add up over the frame, but only the last position is kept.
            scroll_ += e.scroll;
            scrollAt_ = e.pos;
            if (pointerTouchId_ < 0) pointer_ = e.pos;
            break;
        case Event::Kind::Key:
            if (e.phase == Phase::Down) {
                // Only a key not yet held counts as an edge, so auto-repeat does not fire keyDown
                // again.
                if (keysHeld_.insert(e.key).second) keysDown_.insert(e.key);
            } else if (e.phase == Phase::Up) {
                if (keysHeld_.erase(e.key)) keysUp_.insert(e.key);
            }
            break;
        }
    }
    queue_.clear();
    pointerDelta_ = pointer_ - before;
}

} // namespace eng

#pragma once
// One input state for the frame. SDL events and the driver's requests both queue events
// here; they take effect at the next frame's start, so game code cannot tell them apart.
// Positions are in pixels, origin at the top left of the screen.
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class Phase { Down, Move, Up };

struct Touch {
    int id = 0;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
    bool began = false; // went down this frame
    bool ended = false; // went up this frame (reported for one frame, then removed)
};

class Input {
  public:
    void setScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    // Queue (any time; applied at beginFrame).
    void queueTouch(Phase phase, Vec2 pixels, int id);
    void queueMouse(int button, Phase phase, Vec2 pixels);
    void queueKey(const std::string& key, Phase phase);
    // A mouse wheel or two-finger scroll of delta notches (+y away from the user, +x to the
    // right) with the pointer at pixels.
    void queueScroll(Vec2 delta, Vec2 pixels);

    void beginFrame();

    // Touches (mouse presses do not appear here).
    size_t touchCount() const { return touches_.size(); }
    const Touch& touch(size_t i) const { return touches_[i]; }

    // The primary pointer: mouse button 0, or else the first touch (as phone engines
    // report a touch as the mouse too).
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerPressed() const { return pointerPressed_; }   // went down this frame
    bool pointerReleased() const { return pointerReleased_; } // went up this frame
    Vec2 pointerPosition() const { return pointer_; }
    Vec2 pointerDelta() const { return pointerDelta_; }
    // Where the pointer went down this frame: it may have moved on before the frame ends.
    Vec2 pointerPressPosition() const { return pointerPress_; }
    bool mouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
    bool mouseButtonDown(int b) const { return b == 0 ? pointerPressed_ : (b > 0 && b < 3 && mouseDown_[b]); }
    bool mouseButtonUp(int b) const { return b == 0 ? pointerReleased_ : (b > 0 && b < 3 && mouseUp_[b]); }

    // Keys by name: "a".."z", "0".."9", "space", "escape", "return", "backspace", "left", ...
    bool key(const std::string& k) const { return keysHeld_.count(k) != 0; }
    bool keyDown(const std::string& k) const { return keysDown_.count(k) != 0; }
    bool keyUp(const std::string& k) const { return keysUp_.count(k) != 0; }
    bool anyKeyDown() const { return !keysDown_.empty(); }

    // This frame's scrolling, in notches, and where the pointer was.
    Vec2 scrollDelta() const { return scroll_; }
    Vec2 scrollPosition() const { return scrollAt_; }

    void clear();

  private:
    struct Event {
        enum class Kind { Touch, Mouse, Key, Scroll } kind;
        Phase phase;
        Vec2 pos;
        int id;
        std::string key;
        Vec2 scroll;
    };
    std::vector<Event> queue_;
    std::vector<Touch> touches_;
    std::unordered_set<std::string> keysHeld_, keysDown_, keysUp_;
    bool mouseHeld_[3] = {false, false, false};
    bool mouseDown_[3] = {false, false, false};
    bool mouseUp_[3] = {false, false, false};
    bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false;
    Vec2 pointer_{0, 0}, pointerDelta_{0, 0}, pointerPress_{0, 0};
    Vec2 scroll_{0, 0}, scrollAt_{0, 0};
    int pointerTouchId_ = -1;
    int width_ = 720, height_ = 1280;
};

} // namespace eng

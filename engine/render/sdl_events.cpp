/*
 * Turns SDL events into calls on the engine's Input and into flags in FocusState. The caller
 * builds an EventContext from the window size, the frame size and the rectangle from fit(), then
 * passes events to feed() one by one. Pointer positions go through that rectangle into frame
 * pixels, and keys become short names. Focus changes stay in the caller's FocusState, so pause
 * state adds up over several events, and feed() reports when the combined result flips.
 */
#include "engine/render/sdl_events.h"

#include <algorithm>

namespace eng::sdl {

std::string keyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, char('0' + (key - SDLK_0)));
    switch (key) {
    case SDLK_SPACE:
        return "space";
    case SDLK_ESCAPE:
        return "escape";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "return";
    case SDLK_BACKSPACE:
        return "backspace";
    case SDLK_AC_BACK:
        return "escape"; // a phone's back button
    case SDLK_LEFT:
        return "left";
    case SDLK_RIGHT:
        return "right";
    case SDLK_UP:
        return "up";
    case SDLK_DOWN:
        return "down";
    case SDLK_TAB:
        return "tab";
    case SDLK_DELETE:
        return "delete";
    default:
        break;
    }
    // Other printable ASCII names itself, so a minus (45) gives "-". Space and delete lie outside
    // this range and were named in the switch.
    if (key > 32 && key < 127) return std::string(1, char(key));
    // The empty name makes feed() drop the key.
    return {};
}

Viewport fit(int tw, int th, int dw, int dh) {
    // The default Viewport covers the whole window, and its width and height of 1 keep toPixels()
    // from dividing by zero.
    if (tw <= 0 || th <= 0 || dw <= 0 || dh <= 0) return {};
    // The tighter axis sets the scale. A 1280x720 frame in 1000x1000 takes min(0.78125, 1.389),
    // which gives w = 1, h = 0.5625 and bars of y = 0.21875 above and below.
    const float scale = std::min(float(dw) / float(tw), float(dh) / float(th));
    const float w = float(tw) * scale / float(dw), h = float(th) * scale / float(dh);
    return {(1 - w) * 0.5f, (1 - h) * 0.5f, w, h};
}

namespace {
// Undoes fit(): takes a position as window fractions and returns frame pixels. With y = 0.21875, h
// = 0.5625 and a 720 high frame, fy = 0.5 gives 360. Nothing is clamped, so a point in the bars
// falls outside the frame: fy = 0 gives -280.
Vec2 toPixels(float fx, float fy, const EventContext& c) {
    const Viewport& v = c.viewport;
    return {(fx - v.x) / v.w * float(c.targetWidth), (fy - v.y) / v.h * float(c.targetHeight)};
}

Vec2 mousePixels(int x, int y, const EventContext& c) {
    return toPixels(float(x) / float(std::max(1, c.windowWidth)),
                    float(y) / float(std::max(1, c.windowHeight)), c);
}

// SDL numbers the middle button before the right one; here right is 1 and middle is 2. Other
// buttons give -1, which feed() ignores.
int mouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}
} // namespace

EventResult feed(const SDL_Event& e, EventContext& c) {
    // Taken before the switch so the last line can compare. Losing focus while already minimised
    // leaves paused() true and reports None.
    const bool pausedBefore = c.focus.paused();
    switch (e.type) {
    case SDL_QUIT:
        return EventResult::Quit;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break; // touches arrive as finger events
        c.input.queueMouse(0, Phase::Move, mousePixels(e.motion.x, e.motion.y, c));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const int b = mouseButton(e.button.button);
        if (b < 0) break;
        c.input.queueMouse(b, e.type == SDL_MOUSEBUTTONDOWN ? Phase::Down : Phase::Up,
                           mousePixels(e.button.x, e.button.y, c));
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // Touchpads give fractions of a notch; a "natural" setting flips the direction.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        c.input.queueScroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip},
                            mousePixels(e.wheel.mouseX, e.wheel.mouseY, c));
        break;
    }
    // Finger positions arrive as fractions of the window already, so they skip mousePixels(). The
    // id mask keeps 31 bits, which makes the int non-negative.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const Phase phase =
            e.type == SDL_FINGERDOWN ? Phase::Down : (e.type == SDL_FINGERUP ? Phase::Up : Phase::Move);
        // Finger ids are large 64-bit numbers; the low bits are unique while a finger is down.
        c.input.queueTouch(phase, toPixels(e.tfinger.x, e.tfinger.y, c),
                           int(e.tfinger.fingerId & 0x7fffffff));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held key queues a single Down until it is released.
        if (e.key.repeat) break;
        const std::string name = keyName(e.key.keysym.sym);
        if (!name.empty()) c.input.queueKey(name, e.type == SDL_KEYDOWN ? Phase::Down : Phase::Up);
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            c.focus.focused = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            c.focus.focused = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            c.focus.minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            c.focus.minimised = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            return EventResult::Quit;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return EventResult::Resized;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        c.focus.background = true;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        c.focus.background = false;
        break;
    case SDL_APP_TERMINATING:
        return EventResult::Quit;
    default:
        break;
    }
    return c.focus.paused() != pausedBefore ? EventResult::FocusChanged : EventResult::None;
}

} // namespace eng::sdl

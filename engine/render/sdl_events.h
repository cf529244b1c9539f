#pragma once
// SDL events into the engine's Input (the window front end's half; kept apart so tests
// can feed it made-up events without a display).
#include <SDL2/SDL_events.h>

#include <functional>
#include <string>

#include "engine/core/input.h"

namespace eng::sdl {

// Key names the game uses: "a".."z", "0".."9", "space", "escape", "return",
// "backspace", "left", "right", "up", "down", "tab", "delete"; other printable keys
// as their character; "" for keys the game has no name for.
std::string keyName(SDL_Keycode key);

// Where the frame sits in the window: all in fractions of the window (0..1).
struct Viewport {
    float x = 0, y = 0, w = 1, h = 1;
};

// Window state that turns into the pause notice.
struct FocusState {
    bool focused = true;
    bool minimised = false;
    bool background = false;
    bool paused() const { return !focused || minimised || background; }
};

struct EventContext {
    Input& input;
    int windowWidth; // window units (mouse coordinates)
    int windowHeight;
    int targetWidth; // frame pixels (the game's screen)
    int targetHeight;
    Viewport viewport;
    FocusState& focus;
};

enum class EventResult { None, Quit, FocusChanged, Resized };

// Feeds one event into ctx.input; says whether it asked to quit or changed the focus.
EventResult feed(const SDL_Event& e, EventContext& ctx);

// The largest rectangle of aspect target inside drawable, centred (letterbox).
Viewport fit(int targetWidth, int targetHeight, int drawableWidth, int drawableHeight);

} // namespace eng::sdl

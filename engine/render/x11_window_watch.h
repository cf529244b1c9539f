#pragma once
// Xlib ends the process on an error it is not told to expect. A window destroyed from
// outside (a window manager's kill, `xdotool windowclose`) makes the next request on it
// fail with BadWindow, and a display connection that goes away is an I/O error: both
// are a quit for the game (its record is saved as it goes), never a crash.
struct SDL_Window;

namespace eng::x11 {

// Watches the SDL window when it is an X11 one (nothing otherwise); errors about other
// resources still go to the handler installed before (SDL's, then Xlib's).
void watchWindow(SDL_Window* window);
// Sends what is queued to the server and takes its answers while the watch still stands:
// after the window is destroyed (SDL puts Xlib's own handler back before it closes the
// connection, and a late BadWindow would then end the process).
void sync();
void unwatchWindow();
// True once a request failed because the watched window no longer exists.
bool windowLost();

} // namespace eng::x11

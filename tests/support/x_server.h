#pragma once
// A private X server (Xvfb) for tests that play the game in a real window with a real
// mouse (xdotool). Xvfb picks a free display number itself (-displayfd), so tests running
// side by side never share one.
#include <string>
#include <vector>

namespace testing_support {

// Whether a program is on PATH.
bool onPath(const std::string& program);

class XServer {
  public:
    XServer(int width = 1280, int height = 1024);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return !display_.empty(); }
    const std::string& display() const { return display_; } // ":N"
    const std::string& error() const { return error_; }

    // Runs xdotool on this display; its exit status, its standard output in out.
    int xdotool(const std::vector<std::string>& args, std::string* out = nullptr) const;

  private:
    int pid_ = -1;
    std::string display_;
    std::string error_;
};

} // namespace testing_support

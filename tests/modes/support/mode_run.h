#pragma once
// A whole game run in-process on a fresh data folder with a real mode: the table holds
// that mode's row alone (free and ready) unless the definition says otherwise. For every
// mode's scenario tests, screenshots and benchmarks. Input goes through the driver's
// requests, as a player's would.
#include <string>

#include "shell/mode/mode_contract.h"
#include "shell/support/shell_run.h"

namespace testing_support {

// A run definition whose table is the registered mode of that scene alone.
ShellRunDef ModeRunDef(const std::string& scene, uint64_t seed = 1);

class ModeRun {
  public:
    ModeRun(const std::string& name, const ShellRunDef& def);

    ShellRun run;

    // The active scene's controller (null before its scene is loaded).
    Quorrel::ModeControllerBase* controller();
    Quorrel::ModeGameState phase();
    // The driver's state of the mode ("mode"), and of the whole run.
    eng::Json mode();
    eng::Json state() { return run.request({{"cmd", "state"}}); }

    // Set up (Ready), the start-up finished and the loading cover lifted.
    bool untilReady(double seconds = 10);
    // Ready, then tapped to play: true once the mode plays.
    bool play();
    // A touch request at a screen point (0..1 from the top left); it takes effect next frame.
    void touch(const char* phase, eng::Vec2 at, int id = 0);
    void frames(int n = 1) { run.frames(n); }
    double time() { return run.engine().time().time; }
    double now() { return run.now(); }
};

} // namespace testing_support

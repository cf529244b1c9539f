#pragma once
// Runs the game binary under the driver for scenario tests: one request line in, one
// answer line out.
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace testing_support {

struct DriverProcessDef {
    bool windowed = false;        // a real window: neither --headless nor --offscreen
    std::vector<std::string> env; // "NAME=value" for the child, over the test's own
    std::string stderrPath;       // where the child's standard error goes (empty: nowhere)
};

class DriverProcess {
  public:
    // Starts build/.../app/quorrel --headless --driver with extra args (--offscreen instead
    // of --headless when args hold it; such a child runs without the leak checker).
    explicit DriverProcess(const std::vector<std::string>& args, const DriverProcessDef& def = {});
    ~DriverProcess();
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    // Sends one line and returns the answer line (empty when the game has gone).
    std::string send(const std::string& line);
    eng::Json request(const eng::Json& req);
    // The requests tests make most: whether the predicate was met within timeout seconds,
    // the whole state, the running mode's state, frames run, and a click on a UI path (the
    // answer's error, empty when it worked).
    bool until(const eng::Json& predicate, double timeout);
    eng::Json state();
    eng::Json mode();
    void step(int frames);
    std::string click(const std::string& path);
    // Closes standard input and waits; the exit status.
    int finish();

  private:
    int pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

std::string gameBinary();
// The test's environment with extra "NAME=value" entries put over it.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra);
// A new empty folder under the build folder for one test's data.
std::string freshDataDir(const std::string& name);

} // namespace testing_support

// quorrel: the game. Windowed by default; --headless runs without a renderer on a fixed
// frame time, --offscreen renders without a window; --driver reads JSON requests on
// standard input and answers on standard output (see the driver protocol).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "app/host.h"
#include "app/options.h"
#include "app/realtime_loop.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void onSignal(int) {
    gStop = 1;
}

void writeLine(const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// With the driver: time moves only when a request says so. A window closed meanwhile
// ends the run after that request's answer.
int runDriver(app::Host& host) {
    std::string line;
    while (!host.driver().quitRequested() && !host.engine().quitRequested()) {
        const app::LineRead read = app::readRequestLine(std::cin, line);
        if (read == app::LineRead::End) break;
        if (read == app::LineRead::TooLong) {
            writeLine(app::Driver::tooLongAnswer());
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        writeLine(host.driver().handle(line));
    }
    return 0;
}

// Headless without the driver: frames at the fixed frame time, paced to real time.
int runPaced(app::Host& host) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    const auto frame = std::chrono::duration<double>(host.options().frameTime);
    auto next = std::chrono::steady_clock::now();
    while (!gStop && !host.engine().quitRequested()) {
        host.frame();
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
        std::this_thread::sleep_until(next);
    }
    return 0;
}

// Windowed and offscreen: real frame times, capped at the display's refresh rate.
int runRealtime(app::Host& host) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    app::runRealtime(host, [] { return gStop != 0; });
    return 0;
}

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = app::parseOptions(argc, argv, error);
    if (!options) {
        if (!error.empty()) std::fprintf(stderr, "quorrel: %s\n", error.c_str());
        std::fputs(app::usage(), stderr);
        return error.empty() ? 0 : 2;
    }
    if (!options->headless && !options->offscreen && !hasDisplay()) {
        std::fprintf(
            stderr,
            "quorrel: no display found; run with --headless or --offscreen (add --driver to control it)\n");
        return 1;
    }

    app::Host host(*options);
    if (!host.start(error)) {
        std::fprintf(stderr, "quorrel: %s\n", error.c_str());
        return 1;
    }
    if (options->driver) return runDriver(host);
    return options->headless ? runPaced(host) : runRealtime(host);
}

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "fuzz/fuzz_target.h"

namespace fuzz {
namespace {

std::map<std::string, TargetFn, std::less<>>& targets() {
    static std::map<std::string, TargetFn, std::less<>> t;
    return t;
}

} // namespace

bool registerTarget(const char* name, TargetFn fn) {
    targets()[name] = fn;
    return true;
}

TargetFn findTarget(std::string_view name) {
    const auto it = targets().find(name);
    return it == targets().end() ? nullptr : it->second;
}

void quietLog() {
    static const bool once = [] {
        // A level above every real one: nothing is formatted or kept. Kept lines would
        // also make each input look like a leak to libFuzzer, which then checks every run.
        const auto off = static_cast<eng::log::Level>(static_cast<int>(eng::log::Level::Error) + 1);
        eng::log::init("", false, off);
        return true;
    }();
    (void)once;
}

void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

} // namespace fuzz

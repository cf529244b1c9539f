#pragma once
// One fuzz target per file:
//
//   QUORREL_FUZZ_TARGET(csv) { ReadCsv(fuzz::text(data, size)); return 0; }
//
// The fuzz preset (clang) builds each file as a libFuzzer program, the body being its
// LLVMFuzzerTestOneInput. The test build links every file into fuzz_replay, which feeds
// a target the files of its corpus folder, so the corpora run in every build.
//
// Bad input is what a target is for: it fails (FUZZ_CHECK) only when a property of the
// parser breaks, such as a record that reads but does not read back after writing.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

using TargetFn = int (*)(const uint8_t* data, size_t size);

bool registerTarget(const char* name, TargetFn fn);
TargetFn findTarget(std::string_view name);

// Bad input is logged on purpose, thousands of times a second: no log output at all.
void quietLog();

inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] void fail(const char* what, const char* file, int line);

} // namespace fuzz

#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond)) ::fuzz::fail(#cond, __FILE__, __LINE__);                                                \
    } while (0)

#if defined(QUORREL_LIBFUZZER)
#define QUORREL_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define QUORREL_FUZZ_TARGET(name)                                                                            \
    static int fuzz_##name(const uint8_t* data, size_t size);                                                \
    [[maybe_unused]] static const bool fuzz_##name##_registered =                                            \
        ::fuzz::registerTarget(#name, &fuzz_##name);                                                         \
    static int fuzz_##name(const uint8_t* data, size_t size)
#endif

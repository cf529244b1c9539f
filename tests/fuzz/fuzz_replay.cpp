// fuzz_replay TARGET PATH...: feeds the target every file under the paths (a corpus
// folder, or single files such as a crash a fuzzer found). A broken property aborts.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "fuzz/fuzz_target.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET PATH...\n");
        return 2;
    }
    const fuzz::TargetFn target = fuzz::findTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "fuzz_replay: no target '%s'\n", argv[1]);
        return 2;
    }
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const auto& e : fs::recursive_directory_iterator(argv[i]))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "fuzz_replay: no inputs under the given paths\n");
        return 1;
    }
    for (const fs::path& f : files) {
        const std::optional<std::string> bytes = eng::readFile(f.string());
        if (!bytes) {
            std::fprintf(stderr, "fuzz_replay: cannot read %s\n", f.c_str());
            return 1;
        }
        target(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    }
    std::printf("%s: %zu inputs\n", argv[1], files.size());
    return 0;
}

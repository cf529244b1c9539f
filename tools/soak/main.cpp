// quorrel-soak: plays the game headless for N levels with every registered mode's random
// player and a seeded player on the screens around them, then prints levels, wins and
// losses per mode, the error-level log lines, resident memory and the simulated speed.
// Exit status 1 when a level or screen got stuck, an error was logged, or memory kept
// growing after warm-up; 2 on a usage mistake. A crash or a sanitizer report ends the
// process itself with a failing status.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/host.h"
#include "app/product.h"
#include "data/tables/mode_name.h"
#include "engine/core/log.h"
#include "modes/kit/mode_registry.h"
#include "shell/game/global_info.h"
#include "tools/soak/soak_options.h"
#include "tools/soak/soak_session.h"
#include "tools/soak/soak_tally.h"

namespace {

constexpr const char* kMarker = ".quorrel-soak";

// Ctrl-C or a kill ends the soak after the level in play, with its report.
volatile std::sig_atomic_t gStop = 0;

void onSignal(int) {
    gStop = 1;
}

uint64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

// The name designers know a mode by: its table row's, else its scene's.
std::string displayName(const Quorrel::kit::ModeEntry& entry) {
    for (const auto& row : Quorrel::GlobalInfo::GamePlayConfigs.Items)
        if (row.modeName == entry.mode && !row.gameName.empty()) return row.gameName;
    return entry.scene;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = soak::parseOptions(argc, argv, error);
    if (!options) {
        if (!error.empty()) std::fprintf(stderr, "quorrel-soak: %s\n", error.c_str());
        std::fputs(soak::usage(), stderr);
        return error.empty() ? 0 : 2;
    }
    namespace fs = std::filesystem;
    const fs::path dataDir = options->dataDir.empty() ? fs::temp_directory_path() /
                                                            ("quorrel-soak-" + std::to_string(options->seed))
                                                      : fs::path(options->dataDir);
    // A soak starts from a new player: it empties only a folder an earlier soak made.
    std::error_code ec;
    const fs::path marker = dataDir / kMarker;
    if (fs::exists(dataDir, ec) && !fs::is_empty(dataDir, ec) && !fs::exists(marker, ec)) {
        std::fprintf(stderr,
                     "quorrel-soak: %s is not empty and no soak made it; give an empty or new folder\n",
                     dataDir.c_str());
        return 2;
    }
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir, ec);
    std::ofstream(marker) << "made by quorrel-soak; emptied by the next soak\n";

    app::Options o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.seed = options->seed;
    o.seedGiven = true;
    o.network = app::NetworkMode::Online;
    app::Host host(o);
    if (!host.start(error)) {
        std::fprintf(stderr, "quorrel-soak: the game did not start: %s\n", error.c_str());
        return 1;
    }
    // Thousands of levels of log go to the data folder's file only.
    eng::log::init(host.dataDir().file(app::product::kLogFile), false);

    const auto& entries = Quorrel::kit::RegisteredModes();
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(displayName(e));
    soak::Tally tally(names);
    soak::Session session(host, tally, options->seed ^ 0x50a4'5eedull);
    eng::Random order(options->seed);
    const int levels =
        options->rounds > 0 ? options->rounds * static_cast<int>(entries.size()) : options->levels;
    const int warmUp = options->warmUp >= 0 ? options->warmUp : static_cast<int>(2 * entries.size());

    std::fprintf(stderr, "quorrel-soak: %d levels of %zu modes, seed %llu, data folder %s\n", levels,
                 entries.size(), static_cast<unsigned long long>(options->seed), dataDir.c_str());
    const auto wallStart = std::chrono::steady_clock::now();
    const double simStart = host.engine().time().unscaledTime;
    uint64_t logSeq = eng::log::nextSeq();
    // Every mode in turn, in a new shuffled order each round.
    std::vector<size_t> bag;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    for (int level = 0; level < levels && !gStop; ++level) {
        if (bag.empty()) {
            for (size_t i = 0; i < entries.size(); ++i)
                bag.push_back(i);
            order.shuffle(bag);
        }
        const size_t index = bag.back();
        bag.pop_back();
        const bool going =
            session.playLevel(entries[index], names[index], options->seed * 1'000'003ull + level);
        for (const eng::log::Line& line : eng::log::since(logSeq))
            if (line.level == eng::log::Level::Error)
                tally.errorLine(fmt::format("level {} ({}): {}", level + 1, names[index], line.text));
        logSeq = eng::log::nextSeq();
        tally.memory(residentBytes());
        if (!going) break;
        if ((level + 1) % 500 == 0) std::fprintf(stderr, "quorrel-soak: %d levels\n", level + 1);
    }
    tally.finish(host.engine().time().unscaledTime - simStart,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());

    std::printf("quorrel-soak: %d levels%s, seed %llu\n%s", tally.levels(), gStop ? " (stopped early)" : "",
                static_cast<unsigned long long>(options->seed), tally.report(warmUp).c_str());
    const auto fails = tally.verdict(warmUp, options->growthMiB, options->growthKiB);
    for (const std::string& f : fails)
        std::printf("FAIL: %s\n", f.c_str());
    if (fails.empty()) std::printf("OK\n");
    return fails.empty() ? 0 : 1;
}

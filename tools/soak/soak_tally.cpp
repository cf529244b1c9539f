#include "tools/soak/soak_tally.h"

#include <algorithm>

#include <fmt/format.h>

namespace soak {

namespace {

constexpr size_t kErrorsKept = 20;

double mib(uint64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

double percent(int part, int whole) {
    return whole > 0 ? 100.0 * part / whole : 0.0;
}

} // namespace

void Tally::level(const std::string& modeName, Result result, double playSeconds, int revives) {
    ModeCounts& m = modes_[modeName];
    ++m.levels;
    ++levels_;
    m.revives += revives;
    m.playSeconds += playSeconds;
    if (result == Result::Win) ++m.wins;
    if (result == Result::Loss) ++m.losses;
    if (result == Result::Home) ++m.home;
}

void Tally::errorLine(const std::string& text) {
    ++errorCount_;
    if (errors_.size() < kErrorsKept) errors_.push_back(text);
}

std::vector<std::string> Tally::verdict(int warmUp, double growthMiB, double growthShare) const {
    std::vector<std::string> fails = faults_;
    if (errorCount_ > 0) fails.push_back(fmt::format("{} error-level log line(s)", errorCount_));
    for (const std::string& name : order_)
        if (static_cast<size_t>(levels_) >= order_.size() &&
            (modes_.count(name) == 0 || modes_.at(name).levels == 0))
            fails.push_back(fmt::format("mode {} was never played", name));
    // Growing: the last quarter still climbs above everything since warm-up, by more than
    // the allowance (a plateau, or one spike that went away, is not a leak).
    if (warmUp >= 1 && memory_.size() > static_cast<size_t>(warmUp) + 4) {
        const uint64_t base = memory_[warmUp - 1];
        const auto lastQuarter = memory_.end() - static_cast<long>((memory_.size() - warmUp) / 4);
        const uint64_t before = *std::max_element(memory_.begin() + warmUp - 1, lastQuarter);
        const uint64_t last = *std::max_element(lastQuarter, memory_.end());
        const double allowance = std::max(growthMiB, growthShare * mib(base));
        if (mib(last) - mib(base) > allowance && last > before)
            fails.push_back(
                fmt::format("resident memory keeps growing: {:.1f} MiB after warm-up, {:.1f} MiB in "
                            "the last quarter (allowance {:.1f} MiB)",
                            mib(base), mib(last), allowance));
    }
    return fails;
}

std::string Tally::report(int warmUp) const {
    std::string out = fmt::format("{:<20} {:>7} {:>6} {:>7} {:>5} {:>6} {:>8} {:>10}\n", "mode", "levels",
                                  "wins", "losses", "home", "win %", "revives", "avg s");
    ModeCounts all;
    for (const std::string& name : order_) {
        const auto it = modes_.find(name);
        const ModeCounts m = it == modes_.end() ? ModeCounts{} : it->second;
        out += fmt::format("{:<20} {:>7} {:>6} {:>7} {:>5} {:>6.1f} {:>8} {:>10.1f}\n", name, m.levels,
                           m.wins, m.losses, m.home, percent(m.wins, m.wins + m.losses), m.revives,
                           m.levels ? m.playSeconds / m.levels : 0.0);
        all.levels += m.levels;
        all.wins += m.wins;
        all.losses += m.losses;
        all.home += m.home;
        all.revives += m.revives;
        all.playSeconds += m.playSeconds;
    }
    out += fmt::format("{:<20} {:>7} {:>6} {:>7} {:>5} {:>6.1f} {:>8} {:>10.1f}\n", "all", all.levels,
                       all.wins, all.losses, all.home, percent(all.wins, all.wins + all.losses), all.revives,
                       all.levels ? all.playSeconds / all.levels : 0.0);
    out +=
        "(win %: of wins and losses; home: left through the pause menu; avg s: simulated seconds a level,\n"
        " from tap to play through the screens after the result)\n";
    out += fmt::format(
        "screens: {} claims, {} declines, {} pauses ({} resumed), ads {} watched / {} closed / {} "
        "tapped, gifts {} taken / {} declined, rate popup {} ok / {} closed, {} other popups\n",
        shell.claims, shell.declines, shell.pauses, shell.resumes, shell.adsWatched, shell.adsClosed,
        shell.adsClicked, shell.giftsTaken, shell.giftsDeclined, shell.ratesOk, shell.ratesClosed,
        shell.otherPopups);
    out += fmt::format("error-level log lines: {}\n", errorCount_);
    for (const std::string& e : errors_)
        out += "  " + e + "\n";
    if (!memory_.empty()) {
        const size_t base = std::min(memory_.size(), static_cast<size_t>(std::max(warmUp, 1))) - 1;
        const uint64_t peak = *std::max_element(memory_.begin(), memory_.end());
        out +=
            fmt::format("resident memory: {:.1f} MiB after warm-up ({} levels), {:.1f} MiB at the end, peak "
                        "{:.1f} MiB\n",
                        mib(memory_[base]), base + 1, mib(memory_.back()), mib(peak));
        // Its course after warm-up, in tenths of the levels: flat or climbing at a glance.
        std::string course;
        const size_t span = memory_.size() - 1 - base;
        for (size_t tenth = 0; tenth <= 10 && span >= 10; ++tenth)
            course += fmt::format(" {:.0f}", mib(memory_[base + span * tenth / 10]));
        if (!course.empty()) out += "resident memory in tenths after warm-up (MiB):" + course + "\n";
    }
    out += fmt::format(
        "simulated {:.0f} s in {:.1f} s of wall time: {:.1f}x real time, {:.1f} levels a second\n",
        simulated_, wall_, wall_ > 0 ? simulated_ / wall_ : 0.0, wall_ > 0 ? levels_ / wall_ : 0.0);
    return out;
}

} // namespace soak

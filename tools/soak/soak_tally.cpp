/*
 * Collects what a soak saw and turns it into a list of failures and a printed report. During the
 * run, level and errorLine add to the counts, while Session raises the shell counters directly.
 * verdict and report read those totals without changing them, and both should get the same warmUp
 * so that they judge the same stretch of memory samples. Main calls finish before report, which
 * prints the run's simulated and wall time.
 */
#include "tools/soak/soak_tally.h"

#include <algorithm>

#include <fmt/format.h>

namespace soak {

namespace {

// Limits the texts held for the report, not the count: with 50 errors the report says 50 and lists
// the first 20.
constexpr size_t kErrorsKept = 20;

double mib(uint64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Works on a copy, because nth_element reorders and the samples must stay in level order. The
// range must not be empty. For an even count it gives the upper middle: 1, 2, 3, 4 yields 3.
uint64_t median(std::vector<uint64_t>::const_iterator begin, std::vector<uint64_t>::const_iterator end) {
    std::vector<uint64_t> v(begin, end);
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// 0 for an empty whole, so a mode without wins or losses prints 0.0 rather than dividing by zero.
double percent(int part, int whole) {
    return whole > 0 ? 100.0 * part / whole : 0.0;
}

} // namespace

// Creates the mode's entry on its first level; a mode that was never played has none, which
// verdict and report allow for.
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

std::vector<std::string> Tally::verdict(int warmUp, double growthMiB, double growthKiB) const {
    // Starts from the faults recorded during play, so a stuck level fails the soak whatever the
    // other checks find.
    std::vector<std::string> fails = faults_;
    if (errorCount_ > 0) fails.push_back(fmt::format("{} error-level log line(s)", errorCount_));
    // Checked only once there were at least as many levels as modes. With 12 modes and 10 levels
    // some could not have had a turn, and that is no failure.
    for (const std::string& name : order_)
        if (static_cast<size_t>(levels_) >= order_.size() &&
            (modes_.count(name) == 0 || modes_.at(name).levels == 0))
            fails.push_back(fmt::format("mode {} was never played", name));
    // Growing: the last quarter's median above the second quarter's, by more than a little
    // and at a rate a longer soak would turn into a lot. The first quarter is left out: caches
    // still fill there as the rarer looks and sounds come up.
    if (warmUp >= 1 && memory_.size() >= static_cast<size_t>(warmUp) + 7) {
        // Starts at the sample taken after the last warm-up level. The size check above leaves n
        // at 8 or more, so each quarter has at least two samples and median never gets an empty
        // range.
        const auto after = memory_.begin() + (warmUp - 1);
        const long n = memory_.end() - after;
        const double second = mib(median(after + n / 4, after + n / 2));
        const double last = mib(median(after + 3 * n / 4, memory_.end()));
        // With n = 80 the quarters compared are samples 20 to 39 and 60 to 79, whose middles lie
        // 40 levels apart.
        const double levels = static_cast<double>(n) / 2; // between the two quarters' middles
        const double kibALevel = (last - second) * 1024 / levels;
        // Both limits must be passed. With 4 and 4 allowed, a rise of 5 MiB over 40 levels is 128
        // KiB a level and fails; the same rise over 2000 levels is 2.56 KiB a level and passes.
        if (last - second > growthMiB && kibALevel > growthKiB)
            fails.push_back(fmt::format(
                "resident memory keeps growing: {:.1f} MiB to {:.1f} MiB from the second quarter of the "
                "levels after warm-up to the last, {:.1f} KiB a level (allowed: {:.1f} MiB, {:.1f} KiB a "
                "level)",
                second, last, kibALevel, growthMiB, growthKiB));
    }
    return fails;
}

std::string Tally::report(int warmUp) const {
    std::string out = fmt::format("{:<20} {:>7} {:>6} {:>7} {:>5} {:>6} {:>8} {:>10}\n", "mode", "levels",
                                  "wins", "losses", "home", "win %", "revives", "avg s");
    ModeCounts all;
    for (const std::string& name : order_) {
        // Looked up with find because the method is const and indexing would insert; a mode
        // without an entry prints a row of zeros.
        const auto it = modes_.find(name);
        const ModeCounts m = it == modes_.end() ? ModeCounts{} : it->second;
        // Levels left for home do not enter the rate: 6 wins, 2 losses and 2 home give 75.0.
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
    // The average is total seconds over total levels, so modes played more often weigh more than
    // in a mean of the rows.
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
        // Kept inside the samples when the soak stopped during warm-up: with 24 warm-up levels and
        // 10 samples, base is 9 and the line says 10 levels. A warmUp of 0 uses the first sample.
        const size_t base = std::min(memory_.size(), static_cast<size_t>(std::max(warmUp, 1))) - 1;
        const uint64_t peak = *std::max_element(memory_.begin(), memory_.end());
        out +=
            fmt::format("resident memory: {:.1f} MiB after warm-up ({} levels), {:.1f} MiB at the end, peak "
                        "{:.1f} MiB\n",
                        mib(memory_[base]), base + 1, mib(memory_.back()), mib(peak));
        // Its course after warm-up, in tenths of the levels: flat or climbing at a glance.
        std::string course;
        // With 100 samples and base 19 the span is 80, and the eleven values come from samples 19,
        // 27 and so on to 99. A span under 10 would repeat samples, so no course is printed.
        const size_t span = memory_.size() - 1 - base;
        for (size_t tenth = 0; tenth <= 10 && span >= 10; ++tenth)
            course += fmt::format(" {:.0f}", mib(memory_[base + span * tenth / 10]));
        if (!course.empty()) out += "resident memory in tenths after warm-up (MiB):" + course + "\n";
    }
    // A wall time of zero prints rates of 0.0 instead of dividing by it.
    out += fmt::format(
        "simulated {:.0f} s in {:.1f} s of wall time: {:.1f}x real time, {:.1f} levels a second\n",
        simulated_, wall_, wall_ > 0 ? simulated_ / wall_ : 0.0, wall_ > 0 ? levels_ / wall_ : 0.0);
    return out;
}

} // namespace soak

#pragma once
// What a soak counted: levels and results per mode, what the player did on the way, the
// error-level log lines, resident memory after each level and the simulated time. Prints
// the table designers read and decides whether the soak failed.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace soak {

enum class Result { Win, Loss, Home };

struct ModeCounts {
    int levels = 0, wins = 0, losses = 0, home = 0;
    int revives = 0;
    double playSeconds = 0; // simulated seconds from tap to play through the screens after
};

// What the player chose on the screens around the levels.
struct ShellCounts {
    int claims = 0, declines = 0, pauses = 0, resumes = 0, adsWatched = 0, adsClosed = 0, adsClicked = 0;
    int giftsTaken = 0, giftsDeclined = 0, ratesOk = 0, ratesClosed = 0, otherPopups = 0;
};

class Tally {
  public:
    explicit Tally(std::vector<std::string> modes) : order_(std::move(modes)) {}

    ModeCounts& mode(const std::string& name) { return modes_[name]; }
    ShellCounts shell;

    void level(const std::string& modeName, Result result, double playSeconds, int revives);
    void errorLine(const std::string& text);
    // A fault that ends the soak (a level that never ends, a screen that cannot be left).
    void fault(const std::string& text) { faults_.push_back(text); }
    // Resident memory after a level, in bytes.
    void memory(uint64_t bytes) { memory_.push_back(bytes); }
    void finish(double simulatedSeconds, double wallSeconds) {
        simulated_ = simulatedSeconds;
        wall_ = wallSeconds;
    }

    int levels() const { return levels_; }
    // Faults, error lines, and memory that keeps growing after warmUp levels: from the
    // second quarter of the levels after it to the last (medians, so a spike does not count)
    // by more than growthMiB and faster than growthKiB a level.
    std::vector<std::string> verdict(int warmUp, double growthMiB, double growthKiB) const;
    std::string report(int warmUp) const;

  private:
    std::vector<std::string> order_;
    std::map<std::string, ModeCounts> modes_;
    std::vector<std::string> errors_; // the first few, as logged
    int errorCount_ = 0;
    std::vector<std::string> faults_;
    std::vector<uint64_t> memory_;
    int levels_ = 0;
    double simulated_ = 0, wall_ = 0;
};

} // namespace soak

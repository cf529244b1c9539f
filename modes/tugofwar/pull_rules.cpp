/*
 * Holds the pull's arithmetic and timing with no scene access, so the caller passes in the time,
 * frame length and random source. PullClock must be started, then ticked each frame; TakeReroll is
 * asked only after a tick that returned true, which ties re-rolls to rope steps.
 */
#include "modes/tugofwar/pull_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace TugOfWar {

void Boosts::Add(double now, float strength, float seconds) {
    const double expiry = now + seconds;
    for (auto& [at, s] : entries_)
        if (at == expiry) {
            s += strength;
            return;
        }
    entries_.emplace_back(expiry, strength);
}

float Boosts::Current(double now) {
    // A boost ends at its expiry exactly: added at 10 for 2 s, it no longer counts at 12. Peek
    // draws the same line.
    std::erase_if(entries_, [now](const auto& e) { return e.first <= now; });
    return Peek(now);
}

float Boosts::Peek(double now) const {
    float sum = 0;
    for (const auto& [expiry, strength] : entries_)
        if (expiry > now) sum += strength;
    return sum;
}

bool PowerBar::TryUse(float cost) {
    if (percent < cost) return false;
    percent -= cost;
    return true;
}

void PowerBar::Refill(float dt, float perSecond) {
    percent = std::clamp(percent + perSecond * dt, 0.0f, 100.0f);
}

int PowerBar::Shown() const {
    return static_cast<int>(std::floor(percent));
}

float RopeMove(float leftPower, float rightPower, float step) {
    if (leftPower > rightPower) return -step;
    if (rightPower > leftPower) return step;
    return 0;
}

void PullClock::Start() {
    stepTime_ = 0;
    // Already below zero, so the first step also brings a re-roll.
    roundTime_ = -1;
}

namespace {
// Frame times do not add up exactly: a clock this close to zero has run out.
constexpr float kDue = 1e-4f; // s
} // namespace

bool PullClock::Tick(float dt, const PullDef& def) {
    roundTime_ -= dt;
    stepTime_ -= dt;
    if (stepTime_ > kDue) return false;
    // Set afresh, not added to, so a long frame gives one step and no backlog.
    stepTime_ = def.stepSeconds;
    return true;
}

bool PullClock::TakeReroll(const PullDef& def) {
    // With steps of 0.25 s and rounds of 1 s, this holds at every fourth step.
    if (roundTime_ > kDue) return false;
    roundTime_ = def.rerollSeconds;
    return true;
}

float RollStrength(eng::Random& random, bool rightTeam, const PullDef& def) {
    return rightTeam ? random.range(def.rightBotMin, def.rightBotMax)
                     : random.range(def.leftBotMin, def.leftBotMax);
}

int PickPlayerSlot(eng::Random& random, int teamSize, const PullDef& def) {
    if (teamSize <= def.firstPlayerSlot) {
        eng::log::warn("tug of war: a left team of {} has no slot from {} on; the player takes the front",
                       teamSize, def.firstPlayerSlot);
        return std::max(teamSize - 1, 0);
    }
    // The upper bound is excluded: a team of 10 with first slot 6 gives 6 to 9, and 9 is the
    // front.
    return random.range(def.firstPlayerSlot, teamSize);
}

} // namespace TugOfWar

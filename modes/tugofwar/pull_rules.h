#pragma once
// The pull's rules, apart from the scene: the player's timed boosts, the power bar they are
// paid from, the rope's step toward the stronger side, the pull's two clocks, the bots'
// strengths and the player's slot in the left team.
#include <utility>
#include <vector>

namespace eng {
class Random;
}

namespace TugOfWar {

// The rules' authored numbers.
struct PullDef {
    float boostStrength = 33;   // power one tap adds
    float boostSeconds = 2;     // s a boost lasts
    float tapCost = 10;         // % of the bar one tap takes
    float refillPerSecond = 20; // % the bar gains each second
    float ropeStep = 0.065f;    // m the rope slides at each step
    float stepSeconds = 0.25f;  // s between rope steps
    float rerollSeconds = 1;    // s between the bots' re-rolls
    float leftBotMin = 10, leftBotMax = 100;
    float rightBotMin = 10, rightBotMax = 110; // the right team is slightly stronger
    int firstPlayerSlot = 6;                   // the player stands at this slot or nearer the front
};

// The player's boosts: strengths that count until their expiry (s of game time).
class Boosts {
  public:
    // A boost from now for seconds. Two boosts of the same instant share one entry and both
    // count: each was paid for.
    void Add(double now, float strength, float seconds);
    // The strengths still running at now; the expired ones are dropped.
    float Current(double now);
    // The same without dropping anything (for reports).
    float Peek(double now) const;
    void Clear() { entries_.clear(); }
    int Count() const { return static_cast<int>(entries_.size()); }

  private:
    std::vector<std::pair<double, float>> entries_; // expiry, strength
};

// The power bar the boosts are paid from (percent, 0..100).
class PowerBar {
  public:
    float percent = 100;

    // Takes cost when the bar holds that much.
    bool TryUse(float cost);
    void Refill(float dt, float perSecond);
    // The bar's text value: the percent rounded down.
    int Shown() const;
};

// The rope's move at a step: toward the stronger side (left is -x), none on equal power.
float RopeMove(float leftPower, float rightPower, float step);

// The pull's clocks: a rope step every stepSeconds and a re-roll of the bots' strength
// every rerollSeconds, the first at the pull's first step.
class PullClock {
  public:
    void Start();
    // Advances by dt; true when a rope step is due now.
    bool Tick(float dt, const PullDef& def);
    // At a step: true when the bots' strength is due for a re-roll (the next one is set).
    bool TakeReroll(const PullDef& def);

  private:
    float stepTime_ = 0;
    float roundTime_ = -1;
};

// A bot's strength for a round.
float RollStrength(eng::Random& random, bool rightTeam, const PullDef& def);

// The player's slot in a left team of that size: firstPlayerSlot up to the front (the
// front itself when the team is too small for that, which is logged).
int PickPlayerSlot(eng::Random& random, int teamSize, const PullDef& def);

} // namespace TugOfWar

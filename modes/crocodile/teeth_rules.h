#pragma once
// The crocodile's teeth as rules, with no scene: which teeth are bad, which have been
// pressed, how many safe and bad ones are left, and the computer contestants' choice.
#include <vector>

#include "engine/core/random.h"

namespace CrocodileDentist {

struct TeethDef {
    int badTeeth = 4;
    int computerSafeChance = 80; // percent of computer turns that go for a safe tooth
};

enum class ToothPress { AlreadyUsed, Safe, Bite };

class TeethRules {
  public:
    explicit TeethRules(const TeethDef& def = {}) : def_(def) {}

    // Raises every tooth and draws the bad ones: the teeth in a random order, the first
    // badTeeth of them bad (all of them when there are fewer).
    void Deal(int teethCount, eng::Random& random);

    // A computer contestant's choice among the teeth no one has taken yet: usually a safe
    // one (any free tooth when no safe one is left), otherwise a bad one. The tooth is
    // taken, so no one else chooses it. -1 when every tooth is taken.
    int GetRandomTeeth(eng::Random& random);

    // Presses a tooth down: it is used and taken, and its counter drops. A tooth already
    // pressed (or out of range) changes nothing.
    ToothPress HideTeeth(int tooth);

    int count() const { return static_cast<int>(teeth_.size()); }
    bool isSafe(int tooth) const { return valid(tooth) && teeth_[tooth].isSafe; }
    bool isUsed(int tooth) const { return valid(tooth) && teeth_[tooth].isUsed; }
    int correctCount() const { return correctCount_; }
    int wrongCount() const { return wrongCount_; }
    const std::vector<int>& availableTeeth() const { return availableTeeth_; }

  private:
    struct Tooth {
        bool isSafe = true;
        bool isUsed = false;
    };
    bool valid(int tooth) const { return tooth >= 0 && tooth < count(); }
    void take(int tooth);
    int pickAmong(bool safe, eng::Random& random);

    TeethDef def_;
    std::vector<Tooth> teeth_;
    std::vector<int> availableTeeth_;
    std::vector<int> scratch_;
    int correctCount_ = 0, wrongCount_ = 0;
};

} // namespace CrocodileDentist

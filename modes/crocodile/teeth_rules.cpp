/*
 * Deals the teeth and tracks two separate facts about them: taken (gone from availableTeeth_) and
 * used (pressed). Deal comes first; a computer turn then takes a tooth with GetRandomTeeth, and
 * HideTeeth presses a tooth and lowers its counter. A tooth taken but not yet pressed still counts
 * as left.
 */
#include "modes/crocodile/teeth_rules.h"

#include <algorithm>

namespace CrocodileDentist {

void TeethRules::Deal(int teethCount, eng::Random& random) {
    const int n = std::max(0, teethCount);
    teeth_.assign(static_cast<size_t>(n), Tooth{});
    availableTeeth_.clear();
    scratch_.clear();
    for (int i = 0; i < n; ++i) {
        availableTeeth_.push_back(i);
        scratch_.push_back(i);
    }
    random.shuffle(scratch_);
    // With 4 bad teeth asked for, dealing 10 gives 4 bad and 6 safe, and dealing 3 gives 3 bad and
    // 0 safe.
    wrongCount_ = std::clamp(def_.badTeeth, 0, n);
    correctCount_ = n - wrongCount_;
    for (int i = 0; i < wrongCount_; ++i)
        teeth_[static_cast<size_t>(scratch_[static_cast<size_t>(i)])].isSafe = false;
}

int TeethRules::pickAmong(bool safe, eng::Random& random) {
    scratch_.clear();
    for (int t : availableTeeth_)
        if (teeth_[static_cast<size_t>(t)].isSafe == safe) scratch_.push_back(t);
    if (scratch_.empty()) return -1;
    return scratch_[static_cast<size_t>(random.range(0, static_cast<int>(scratch_.size())))];
}

int TeethRules::GetRandomTeeth(eng::Random& random) {
    if (availableTeeth_.empty()) return -1;
    const bool wantSafe = random.range(0, 100) < def_.computerSafeChance;
    int chosen = pickAmong(wantSafe, random);
    // When the wanted kind has run out, safe or bad, any free tooth will do; the list is known not
    // to be empty here.
    if (chosen < 0)
        chosen =
            availableTeeth_[static_cast<size_t>(random.range(0, static_cast<int>(availableTeeth_.size())))];
    take(chosen);
    return chosen;
}

void TeethRules::take(int tooth) {
    availableTeeth_.erase(std::remove(availableTeeth_.begin(), availableTeeth_.end(), tooth),
                          availableTeeth_.end());
}

ToothPress TeethRules::HideTeeth(int tooth) {
    // Tests isUsed rather than the available list, so a tooth that GetRandomTeeth has already
    // taken can still be pressed.
    if (!valid(tooth) || teeth_[static_cast<size_t>(tooth)].isUsed) return ToothPress::AlreadyUsed;
    Tooth& t = teeth_[static_cast<size_t>(tooth)];
    t.isUsed = true;
    take(tooth);
    if (t.isSafe) {
        --correctCount_;
        return ToothPress::Safe;
    }
    --wrongCount_;
    return ToothPress::Bite;
}

} // namespace CrocodileDentist

// The night killing played through the game binary's driver on fresh data folders with
// several seeds: a player who keeps away from the armed opponents lives to see the
// morning in most nights and gets the win popup; one who walks into the armed opponents
// is beaten to death and gets the loss popup.
#include <future>
#include <vector>

#include <gtest/gtest.h>

#include "night_driver.h"

using nightkilling_test::Json;
using nightkilling_test::NightDriver;

namespace {

struct Night {
    bool played = false, survived = false, popup = false;
    double timeLeft = -1; // s on the clock at the end
};

// One night on its own game binary: how it ended, and whether its popup followed.
Night PlayNight(const std::string& name, int seed, bool keepAway) {
    NightDriver d(name + "-" + std::to_string(seed), seed);
    Night n;
    if (!d.play()) return n;
    const Json end = d.playOut(keepAway);
    if (end.is_null()) return n;
    n.played = true;
    n.survived = end["player"]["alive"].get<bool>();
    n.timeLeft = end["timeLeft"].get<double>();
    d.driver.request({{"cmd", "joystick"}, {"x", 0}, {"y", 0}});
    n.popup = d.driver.until({{"screen", n.survived ? "CompletePopup" : "FailPopup"}}, 5);
    const char* other = n.survived ? "FailPopup" : "CompletePopup";
    n.popup = n.popup && !d.driver.request({{"cmd", "find"}, {"path", other}}).value("exists", false);
    EXPECT_EQ(d.driver.finish(), 0) << "seed " << seed;
    return n;
}

// Nights of many seeds, five game binaries at a time.
std::vector<Night> PlayNights(const std::string& name, const std::vector<int>& seeds, bool keepAway) {
    constexpr size_t kAtOnce = 5;
    std::vector<Night> nights;
    for (size_t first = 0; first < seeds.size(); first += kAtOnce) {
        std::vector<std::future<Night>> running;
        for (size_t i = first; i < std::min(seeds.size(), first + kAtOnce); ++i)
            running.push_back(std::async(std::launch::async, PlayNight, name, seeds[i], keepAway));
        for (auto& r : running)
            nights.push_back(r.get());
    }
    return nights;
}

TEST(NightDriver, APlayerKeepingAwayFromTheArmedOpponentsSurvivesMostNights) {
    const std::vector<int> seeds{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<Night> nights = PlayNights("night-keep-away", seeds, true);
    int survived = 0;
    for (size_t i = 0; i < nights.size(); ++i) {
        const Night& n = nights[i];
        ASSERT_TRUE(n.played) << "seed " << seeds[i] << ": the night never ended";
        EXPECT_TRUE(n.popup) << "seed " << seeds[i] << ": not the popup of its result";
        survived += n.survived;
    }
    RecordProperty("survived", survived);
    EXPECT_GE(survived, 6) << "of ten nights";
}

TEST(NightDriver, APlayerWalkingIntoTheArmedOpponentsIsKilled) {
    const std::vector<int> seeds{3, 8, 13};
    const std::vector<Night> nights = PlayNights("night-walk-in", seeds, false);
    for (size_t i = 0; i < nights.size(); ++i) {
        ASSERT_TRUE(nights[i].played) << "seed " << seeds[i] << ": the night never ended";
        EXPECT_FALSE(nights[i].survived) << "seed " << seeds[i];
        EXPECT_GT(nights[i].timeLeft, 0) << "seed " << seeds[i] << ": killed before the morning";
        EXPECT_TRUE(nights[i].popup) << "seed " << seeds[i] << ": not the loss popup";
    }
}

} // namespace

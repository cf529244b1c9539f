/*
 * Tests the remote string that reorders the game modes, made of names and numbers split by
 * semicolons. GetRemoteGameplayConfig turns it into pairs of mode and badge threshold;
 * ParseConfigSortMode applies them to a table, moving listed modes to the front and leaving the
 * rest in their order behind. Each case checks the pairs and the table separately, because a pair
 * can be valid and still have no effect on the table. ParseInt32 decides which tokens are numbers,
 * and whatever it refuses is taken as a name.
 */
#include <gtest/gtest.h>

#include "data/case_name.h"
#include "data/log_capture.h"
#include "data/tables/sort_string.h"

namespace {

using M = ModeName;

// A small authored table: mode and threshold per row, in table order.
GamePlayConfigs table() {
    // Thresholds differ in each row, so a comparison shows both a row that moved and one whose
    // threshold changed.
    GamePlayConfigs t;
    const std::pair<M, int32_t> rows[] = {{M::RedLightGreenLight, 0},
                                          {M::GlassBridge, 2},
                                          {M::SugarHoneyCombs, 4},
                                          {M::TugOfWar, 6},
                                          {M::NightKilling, 8}};
    for (auto [mode, badges] : rows)
        t.Items.push_back({.modeName = mode, .isReady = true, .requireBadge = badges});
    return t;
}

// Reduces a table to the two values the sort may change, so expected results can be written as
// short lists.
std::vector<ModeBadge> order(const GamePlayConfigs& t) {
    std::vector<ModeBadge> out;
    for (const GamePlayConfig& row : t.Items)
        out.push_back({row.modeName, row.requireBadge});
    return out;
}

struct SortCase {
    const char* name;
    const char* text;
    std::vector<ModeBadge> entries; // what the parse yields
    std::vector<ModeBadge> table;   // the table after the sort; empty: left as authored

    friend void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }
};

// Taken from the same builder as the tables under test, so the "left as authored" cases follow any
// change to table().
const std::vector<ModeBadge> kAuthored = order(table());

// A name stays open until the next token. A number closes it into a pair; with no name open, the
// number is dropped, so "glass;3;5" yields only glass with 3. Another name replaces the open one,
// and an unknown or empty token clears it: in "glass;;3" the 3 finds nothing open. The same holds
// for "tug;4.5", where the fraction reads as an unknown name and leaves no pair. For a mode listed
// twice the parse keeps both pairs, but the table uses the first, so glass ends with 3 and not 9.
const SortCase kCases[] = {
    {"two pairs lead, rest in table order",
     "glass;3;redlight;0",
     {{M::GlassBridge, 3}, {M::RedLightGreenLight, 0}},
     {{M::GlassBridge, 3},
      {M::RedLightGreenLight, 0},
      {M::SugarHoneyCombs, 4},
      {M::TugOfWar, 6},
      {M::NightKilling, 8}}},
    {"second number ignored",
     "glass;3;5",
     {{M::GlassBridge, 3}},
     {{M::GlassBridge, 3},
      {M::RedLightGreenLight, 0},
      {M::SugarHoneyCombs, 4},
      {M::TugOfWar, 6},
      {M::NightKilling, 8}}},
    {"name replaces an open name",
     "glass;tug;4",
     {{M::TugOfWar, 4}},
     {{M::TugOfWar, 4},
      {M::RedLightGreenLight, 0},
      {M::GlassBridge, 2},
      {M::SugarHoneyCombs, 4},
      {M::NightKilling, 8}}},
    {"wrong case is not a name", "Glass;3", {}, {}},
    {"an unknown name is skipped with its number", "glas;50", {}, {}},
    {"an unknown name between pairs leaves them",
     "tug;1;balance;2;night;3",
     {{M::TugOfWar, 1}, {M::NightKilling, 3}},
     {{M::TugOfWar, 1},
      {M::NightKilling, 3},
      {M::RedLightGreenLight, 0},
      {M::GlassBridge, 2},
      {M::SugarHoneyCombs, 4}}},
    {"leading number ignored",
     "5;night;1",
     {{M::NightKilling, 1}},
     {{M::NightKilling, 1},
      {M::RedLightGreenLight, 0},
      {M::GlassBridge, 2},
      {M::SugarHoneyCombs, 4},
      {M::TugOfWar, 6}}},
    {"numbers with spaces and signs",
     "tug; 7 ;dalgona;+1;glass;-2",
     {{M::TugOfWar, 7}, {M::SugarHoneyCombs, 1}, {M::GlassBridge, -2}},
     {{M::TugOfWar, 7},
      {M::SugarHoneyCombs, 1},
      {M::GlassBridge, -2},
      {M::RedLightGreenLight, 0},
      {M::NightKilling, 8}}},
    {"an empty token is not a name", "glass;;3", {}, {}},
    {"trailing separator",
     "night;3;",
     {{M::NightKilling, 3}},
     {{M::NightKilling, 3},
      {M::RedLightGreenLight, 0},
      {M::GlassBridge, 2},
      {M::SugarHoneyCombs, 4},
      {M::TugOfWar, 6}}},
    {"listed mode without a row is skipped",
     "mission;1;tug;2",
     {{M::MissionShooter, 1}, {M::TugOfWar, 2}},
     {{M::TugOfWar, 2},
      {M::RedLightGreenLight, 0},
      {M::GlassBridge, 2},
      {M::SugarHoneyCombs, 4},
      {M::NightKilling, 8}}},
    {"a mode listed twice keeps its first place",
     "glass;3;tug;1;glass;9",
     {{M::GlassBridge, 3}, {M::TugOfWar, 1}, {M::GlassBridge, 9}},
     {{M::GlassBridge, 3},
      {M::TugOfWar, 1},
      {M::RedLightGreenLight, 0},
      {M::SugarHoneyCombs, 4},
      {M::NightKilling, 8}}},
    {"empty", "", {}, {}},
    {"blank", " \t ", {}, {}},
    {"name without a number", "glass", {}, {}},
    {"numbers only", "1;2;3", {}, {}},
    {"not an int32 is a name", "tug;2147483648", {}, {}},
    {"a fraction is a name", "tug;4.5", {}, {}},
    {"largest int32",
     "tug;2147483647",
     {{M::TugOfWar, 2147483647}},
     {{M::TugOfWar, 2147483647},
      {M::RedLightGreenLight, 0},
      {M::GlassBridge, 2},
      {M::SugarHoneyCombs, 4},
      {M::NightKilling, 8}}},
};

class SortCases : public testing::TestWithParam<SortCase> {};

TEST_P(SortCases, ParseAndReorder) {
    const SortCase& c = GetParam();
    EXPECT_EQ(GetRemoteGameplayConfig(c.text), c.entries);
    // The sort changes its argument, so each case gets a newly built table.
    GamePlayConfigs t = table();
    const bool changed = ParseConfigSortMode(t, c.text);
    // The return value must be true exactly when the case expects a new order; a string without
    // any usable pair leaves the table as it was.
    EXPECT_EQ(changed, !c.table.empty());
    EXPECT_EQ(order(t), c.table.empty() ? kAuthored : c.table);
}

INSTANTIATE_TEST_SUITE_P(SortString, SortCases, testing::ValuesIn(kCases), CaseName());

TEST(SortString, EveryTokenNamesItsMode) {
    // Holds the full mapping from token to mode. The tokens come from outside the program, so
    // renaming one here would make strings already in use stop matching.
    const auto e = GetRemoteGameplayConfig(
        "redlight;0;glass;0;dalgona;1;night;5;tug;10;mission;15;marble;20;final;25;roulette;30;crocodile;35");
    const std::vector<ModeBadge> expected = {
        {M::RedLightGreenLight, 0}, {M::GlassBridge, 0},      {M::SugarHoneyCombs, 1}, {M::NightKilling, 5},
        {M::TugOfWar, 10},          {M::MissionShooter, 15},  {M::ShootingMarble, 20}, {M::FinalRound, 25},
        {M::RussianRoulette, 30},   {M::CrocodileDentist, 35}};
    EXPECT_EQ(e, expected);
}

TEST(SortString, ThresholdsChangeTheTableRowsForTheRun) {
    // GetModeListed does more than select: it writes the new threshold into the table it is given,
    // so the TugOfWar row itself goes from 6 to 1. GetModeNotListed then returns the other four of
    // the five rows.
    GamePlayConfigs t = table();
    const std::vector<ModeBadge> entries = {{M::TugOfWar, 1}};
    const auto listed = GetModeListed(t.Items, entries);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].requireBadge, 1);
    EXPECT_EQ(t.Items[*t.IndexOf(M::TugOfWar)].requireBadge, 1);
    EXPECT_EQ(GetModeNotListed(t.Items, entries).size(), 4u);
}

TEST(SortString, AnUnknownNameIsLogged) {
    LogCapture log;
    GamePlayConfigs t = table();
    // The unknown name also takes its number out of play, so no pair is left and the result is
    // false.
    EXPECT_FALSE(ParseConfigSortMode(t, "glas;50"));
    EXPECT_TRUE(log.contains("\"glas\" is not a mode name")) << log.all();
}

TEST(SortString, RepeatedModeIsLogged) {
    LogCapture log;
    GamePlayConfigs t = table();
    // The second tug must neither add a row nor remove one, so the table still has five.
    ParseConfigSortMode(t, "tug;1;tug;2");
    EXPECT_EQ(t.Items.size(), 5u);
    EXPECT_TRUE(log.contains("more than once")) << log.all();
}

// An empty value means the token is not an integer, which makes the sort string treat it as a
// name.
struct IntCase {
    const char* text;
    std::optional<int32_t> value;
};

TEST(SortString, IntegerTokens) {
    // The whole token must be one decimal integer: blanks around it are allowed, but not inside,
    // and a sign needs digits. The range ends are exact, so -2147483648 is read while 2147483648
    // is refused and does not wrap to a negative threshold.
    const IntCase cases[] = {{"0", 0},
                             {"42", 42},
                             {" 42 ", 42},
                             {"+5", 5},
                             {"-5", -5},
                             {"-2147483648", INT32_MIN},
                             {"2147483648", std::nullopt},
                             {"", std::nullopt},
                             {"+", std::nullopt},
                             {"1.0", std::nullopt},
                             {"1e3", std::nullopt},
                             {"0x10", std::nullopt},
                             {"4 2", std::nullopt},
                             {"99999999999999999999", std::nullopt}};
    for (const IntCase& c : cases)
        EXPECT_EQ(ParseInt32(c.text), c.value) << '"' << c.text << '"';
}

} // namespace

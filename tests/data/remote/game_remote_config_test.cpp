/*
 * Pins how remote values travel between fetched text, the fields of GameRemoteConfig and a
 * key-value store. UpdateGameParams parses the text, sets the fields and writes the store;
 * LoadSave fills the fields back from the store. The fields are static and outlive a test, so the
 * fixture puts the defaults back before and after it, while the store is new for each test.
 */
#include <gtest/gtest.h>

#include <climits>

#include "data/log_capture.h"
#include "data/remote/game_remote_config.h"
#include "data/store/memory_store.h"

namespace {

class RemoteKeys : public testing::Test {
  protected:
    void SetUp() override { GameRemoteConfig::ResetToDefaults(); }
    void TearDown() override { GameRemoteConfig::ResetToDefaults(); }
    MemoryStore store;
};

TEST_F(RemoteKeys, NothingStoredGivesTheDefaults) {
    // Moves the fields off their defaults first; otherwise the checks would also pass if LoadSave
    // left fields without a stored key untouched.
    GameRemoteConfig::NoMenu = GameRemoteConfig::UseInterAds = GameRemoteConfig::ShowRatePopup = false;
    GameRemoteConfig::BackToMain = 7;
    GameRemoteConfig::ModeSort = "x";
    GameRemoteConfig::LoadSave(store);
    EXPECT_TRUE(GameRemoteConfig::NoMenu);
    EXPECT_TRUE(GameRemoteConfig::UseInterAds);
    EXPECT_TRUE(GameRemoteConfig::ShowRatePopup);
    EXPECT_EQ(GameRemoteConfig::ModeSort, "");
    EXPECT_EQ(GameRemoteConfig::BackToMain, 1);
}

TEST_F(RemoteKeys, StoredValuesAreRestored) {
    // Stored flags are ints, and a negative one counts as off: 0 and -1 load as false, 2 loads as
    // true.
    store.setInt("no_menu", 0);
    store.setInt("use_inter_ads", -1);
    store.setInt("show_rate_popup", 2);
    store.setString("mode_sort", "glass;3");
    store.setInt("back_to_main", 3);
    GameRemoteConfig::LoadSave(store);
    EXPECT_FALSE(GameRemoteConfig::NoMenu);
    EXPECT_FALSE(GameRemoteConfig::UseInterAds);
    EXPECT_TRUE(GameRemoteConfig::ShowRatePopup);
    EXPECT_EQ(GameRemoteConfig::ModeSort, "glass;3");
    EXPECT_EQ(GameRemoteConfig::BackToMain, 3);
}

TEST_F(RemoteKeys, FractionalBackToMainIsUsedUntilTheNextStart) {
    // The field holds a fraction but the store takes an int, so 2.7 is cut to 2 on writing and a
    // reload sees only the 2.
    GameRemoteConfig::UpdateGameParams({{"back_to_main", "2.7"}}, store);
    EXPECT_DOUBLE_EQ(GameRemoteConfig::BackToMain, 2.7);
    EXPECT_EQ(store.getInt("back_to_main", -1), 2);
    GameRemoteConfig::LoadSave(store);
    EXPECT_EQ(GameRemoteConfig::BackToMain, 2);
}

TEST_F(RemoteKeys, FetchedValuesAreSetAndStored) {
    GameRemoteConfig::UpdateGameParams({{"no_menu", "false"},
                                        {"use_inter_ads", "0"},
                                        {"show_rate_popup", " TRUE "},
                                        {"mode_sort", "tug;4"},
                                        {"back_to_main", "0"},
                                        {"ads_download_timeout", "5"}},
                                       store);
    EXPECT_FALSE(GameRemoteConfig::NoMenu);
    EXPECT_FALSE(GameRemoteConfig::UseInterAds);
    EXPECT_TRUE(GameRemoteConfig::ShowRatePopup);
    EXPECT_EQ(GameRemoteConfig::ModeSort, "tug;4");
    EXPECT_EQ(GameRemoteConfig::BackToMain, 0);
    // The fallback -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store.getInt("no_menu", -1), 0);
    EXPECT_EQ(store.getInt("use_inter_ads", -1), 0);
    EXPECT_EQ(store.getInt("show_rate_popup", -1), 1);
    EXPECT_EQ(store.getString("mode_sort", "?"), "tug;4");
    EXPECT_EQ(store.getInt("back_to_main", -1), 0);
    EXPECT_FALSE(store.hasKey("ads_download_timeout")); // not one of ours
}

TEST_F(RemoteKeys, AbsentKeysAreLeftAlone) {
    // False is not the default, so a reset caused by the empty map would show.
    GameRemoteConfig::NoMenu = false;
    GameRemoteConfig::UpdateGameParams({}, store);
    EXPECT_FALSE(GameRemoteConfig::NoMenu);
    EXPECT_EQ(store.writes(), 0);
}

struct BadValue {
    const char* key;
    const char* text;
};

TEST_F(RemoteKeys, UnreadableValuesKeepFieldAndStore) {
    // Fetched text is read more strictly than stored ints: "2" is refused as a flag here, though a
    // stored 2 loads as true. For the number, nan and inf are refused too, and "1,5" is not cut to
    // 1.
    const BadValue cases[] = {{"no_menu", "maybe"},    {"use_inter_ads", ""},   {"show_rate_popup", "2"},
                              {"back_to_main", "abc"}, {"back_to_main", "nan"}, {"back_to_main", "inf"},
                              {"back_to_main", ""},    {"back_to_main", "1,5"}};
    for (const BadValue& c : cases) {
        GameRemoteConfig::ResetToDefaults();
        // A store and log per case tie the write count and the logged key to this one value.
        MemoryStore s;
        LogCapture log;
        GameRemoteConfig::UpdateGameParams({{c.key, c.text}}, s);
        EXPECT_EQ(s.writes(), 0) << c.key << "=" << c.text;
        EXPECT_TRUE(GameRemoteConfig::NoMenu && GameRemoteConfig::UseInterAds &&
                    GameRemoteConfig::ShowRatePopup);
        EXPECT_EQ(GameRemoteConfig::BackToMain, 1) << c.text;
        EXPECT_TRUE(log.contains(c.key)) << c.key << "=" << c.text;
    }
}

TEST_F(RemoteKeys, HugeBackToMainIsStoredWithinInt32) {
    // 1e12 does not fit an int32, so the stored copy is capped at INT_MAX while the field keeps
    // the full value. Further down, -3.9 is cut toward zero to -3, not rounded down to -4.
    GameRemoteConfig::UpdateGameParams({{"back_to_main", "1e12"}}, store);
    EXPECT_EQ(GameRemoteConfig::BackToMain, 1e12);
    EXPECT_EQ(store.getInt("back_to_main", 0), INT_MAX);
    GameRemoteConfig::UpdateGameParams({{"back_to_main", "-3.9"}}, store);
    EXPECT_EQ(store.getInt("back_to_main", 0), -3);
}

} // namespace

// The ads record: its stored form, fresh records, and bad stored text.
#include <gtest/gtest.h>

#include "data/log_capture.h"
#include "framework/ads/ads_manager.h"

using Orvane::Ads::AdsManager;

// The text must come back from GetData character for character, so key order and the paired key
// and value arrays are part of the format.
TEST(AdsRecord, RoundTripsWithItsStoredKeysInOrder) {
    AdsManager m;
    m.SetData(
        R"({"RemoveAds":true,"RewardAdsViewed":7,"UseInterstitialForReward":true,)"
        R"("TotalOfferwallCreditRewarded":{"_keys":["Credits"],"_values":[3]},"AdsDownloadTimeout":45})");
    // Loading a good record is not a change, so nothing asks to be saved.
    EXPECT_FALSE(m.DataChanged);
    EXPECT_TRUE(m.IsAdsRemoved());
    EXPECT_EQ(m.GetRewardAdsViewNumber(), 7);
    EXPECT_EQ(m.GetAdsDownloadTimeout(), 45);
    EXPECT_TRUE(m._UseInterstitialForRewardAd); // the saved switch wins over the authored one
    EXPECT_EQ(
        m.GetData(),
        R"({"RemoveAds":true,"RewardAdsViewed":7,"UseInterstitialForReward":true,)"
        R"("TotalOfferwallCreditRewarded":{"_keys":["Credits"],"_values":[3]},"AdsDownloadTimeout":45})");
}

// Until SetData runs there is no record, so the getter answers -1 and the setter is dropped. The
// fresh record takes its interstitial switch from the authored field and starts Credits at 0.
TEST(AdsRecord, NothingStoredStartsAFreshRecordThatNeedsSaving) {
    AdsManager m;
    m._UseInterstitialForRewardAd = true;
    EXPECT_EQ(m.GetAdsDownloadTimeout(), -1);
    m.SetAdsDownloadTimeout(60); // no record yet: no effect
    EXPECT_EQ(m.GetAdsDownloadTimeout(), -1);
    m.SetData("");
    EXPECT_TRUE(m.DataChanged);
    ASSERT_TRUE(m.mSaveData);
    EXPECT_TRUE(m.mSaveData->UseInterstitialForReward);
    EXPECT_EQ(m.mSaveData->TotalOfferwallCreditRewarded, (std::map<std::string, int>{{"Credits", 0}}));
    m.SetAdsDownloadTimeout(60);
    EXPECT_EQ(m.GetAdsDownloadTimeout(), 60);
}

struct BadRecord {
    const char* name;
    const char* text;
    // A fragment that must appear somewhere in the log, not the whole message.
    const char* logged;
};

class AdsRecordBad : public ::testing::TestWithParam<BadRecord> {};

// Bad text still leaves a usable record: ads not removed and a Credits entry present. In WrongType
// the string "yes" does not count as true; in BadCredits a key has no matching value.
TEST_P(AdsRecordBad, IsReportedAndKeepsWhatItCan) {
    // Must exist before SetData so that it catches the message.
    LogCapture log;
    AdsManager m;
    m.SetData(GetParam().text);
    ASSERT_TRUE(m.mSaveData);
    EXPECT_FALSE(m.IsAdsRemoved());
    EXPECT_EQ(m.mSaveData->TotalOfferwallCreditRewarded.count("Credits"), 1u);
    EXPECT_TRUE(log.contains(GetParam().logged)) << log.all();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdsRecordBad,
    ::testing::Values(BadRecord{"NotJson", "{RemoveAds", "not a JSON object"},
                      BadRecord{"NotAnObject", "[1,2]", "not a JSON object"},
                      BadRecord{"WrongType", R"({"RemoveAds":"yes","RewardAdsViewed":2})", "\"RemoveAds\""},
                      BadRecord{"BadCredits", R"({"TotalOfferwallCreditRewarded":{"_keys":["a"]}})",
                                "offerwall credits"}),
    [](const auto& p) { return std::string(p.param.name); });

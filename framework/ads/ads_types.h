#pragma once
// The ads framework's enumerations, shared with the tracking manager (header only).
#include <cstdint>

namespace Orvane::Ads {

// NUM stands for all types together in the request loop and sizes per-type arrays.
enum class AdsType : int32_t {
    Banner = 0,
    Interstitial = 1,
    RewardedVideo = 2,
    InterstitialRewardedVideo = 3,
    OfferWall = 4,
    NUM = 5
};
enum class BannerPosition : int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};
enum class AdsLoadState : int32_t { Idle = 0, Downloading = 1, Loaded = 2, Error = 3 };
enum class AdsVideoEndError : int32_t { UserCancel = 0, None = 1 };

inline constexpr int kAdsTypeCount = static_cast<int>(AdsType::NUM);

// The member's name ("RewardedVideo"), and in upper case ("REWARDEDVIDEO") for event names.
constexpr const char* ToString(AdsType t) {
    switch (t) {
    case AdsType::Banner:
        return "Banner";
    case AdsType::Interstitial:
        return "Interstitial";
    case AdsType::RewardedVideo:
        return "RewardedVideo";
    case AdsType::InterstitialRewardedVideo:
        return "InterstitialRewardedVideo";
    case AdsType::OfferWall:
        return "OfferWall";
    case AdsType::NUM:
        return "NUM";
    }
    return "NUM";
}
constexpr const char* ToUpperName(AdsType t) {
    switch (t) {
    case AdsType::Banner:
        return "BANNER";
    case AdsType::Interstitial:
        return "INTERSTITIAL";
    case AdsType::RewardedVideo:
        return "REWARDEDVIDEO";
    case AdsType::InterstitialRewardedVideo:
        return "INTERSTITIALREWARDEDVIDEO";
    case AdsType::OfferWall:
        return "OFFERWALL";
    case AdsType::NUM:
        return "NUM";
    }
    return "NUM";
}
constexpr const char* ToString(AdsLoadState s) {
    switch (s) {
    case AdsLoadState::Idle:
        return "Idle";
    case AdsLoadState::Downloading:
        return "Downloading";
    case AdsLoadState::Loaded:
        return "Loaded";
    case AdsLoadState::Error:
        return "Error";
    }
    return "Idle";
}

} // namespace Orvane::Ads

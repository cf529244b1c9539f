/*
 * Builds the ad units from the configuration, answers whether one can be offered, and keeps one
 * download slot and load state per type. The map by identifier owns the handlers; the priority and
 * default lists hold plain pointers to them. Init has to come before StartAdsThread, because the
 * request loops copy the priority lists when they begin. A loop then starts a unit through
 * DownloadAd, and AdDownloadCallback records the outcome, informs the unit and empties the slot.
 * The show methods here only store the callback and report that no ad was requested.
 */
#include "framework/ads/base_ads_adapter.h"

#include <algorithm>

#include "framework/ads/ads_manager.h"
#include "framework/analytics/tracking_manager.h"

namespace Orvane::Ads {
namespace {

// NUM is one past the end of the per-type arrays, so a type from outside goes through ValidType
// first.
size_t idx(AdsType t) {
    return static_cast<size_t>(t);
}

// "a;b;;c" -> {"a", "b", "", "c"}; "" -> {""}.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(';', start);
        // The part is added before the end test, so the result has at least one element and
        // UpdateDownloadList may call front() on it.
        parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The order units are made in: the rewarded video first.
constexpr AdsType kUnitOrder[] = {AdsType::RewardedVideo, AdsType::OfferWall, AdsType::Interstitial,
                                  AdsType::Banner, AdsType::InterstitialRewardedVideo};

// Without a manager every type counts as enabled.
bool adEnabled(AdsType type) {
    AdsManager* m = AdsManager::Find();
    return !m || m->IsAdEnabled(type);
}

} // namespace

BaseAdsAdapter::BaseAdsAdapter() {
    mAdsLoadStateArray.fill(AdsLoadState::Idle);
    mCurrentDownloadArray.fill(nullptr);
}

void BaseAdsAdapter::Init(const BaseAdapterConfig& config) {
    // The first configuration stays. A later Init only rebuilds the unit lists, where identifiers
    // already made are skipped.
    if (!mConfig) mConfig = config;
    UpdateDownloadList();
    mInited = true;
}

// The pointer leads to the adapter's own list, so callers can append through it. NUM gives null.
std::vector<AdStatusHandler*>* BaseAdsAdapter::DefaultList(AdsType type) {
    switch (type) {
    case AdsType::Banner:
        return &mDefaultBannerAdList;
    case AdsType::Interstitial:
        return &mDefaultInterstitialAdList;
    case AdsType::RewardedVideo:
        return &mDefaultRewardAdList;
    case AdsType::InterstitialRewardedVideo:
        return &mDefaultInterstitialRewardAdList;
    case AdsType::OfferWall:
        return &mDefaultOfferWallAdList;
    case AdsType::NUM:
        break;
    }
    return nullptr;
}

// Units are made only through this virtual method, so a concrete adapter can supply its own
// handler type.
std::unique_ptr<AdStatusHandler> BaseAdsAdapter::CreateAdHandler(AdsType type, const std::string& id) {
    return std::make_unique<AdStatusHandler>(type, id, engine().time());
}

// Works in three passes: the first identifier of each type, then the placement units, then the
// remaining identifiers. With identifiers "a;b;c" and placements "shop;d", the high list gets a,
// the low list gets d, b, c, and the default list gets a, b, c. The order matters, since the
// request loop prefers the high list and the availability check takes the first default unit that
// fits.
void BaseAdsAdapter::UpdateDownloadList() {
    const BaseAdapterConfig::PlatformConfig* p = mConfig ? mConfig->Platform() : nullptr;
    if (!p) return;
    std::array<std::vector<std::string>, kAdsTypeCount> ids, placements;
    ids[idx(AdsType::Banner)] = split(p->BannerlId);
    ids[idx(AdsType::Interstitial)] = split(p->InterstitialId);
    ids[idx(AdsType::RewardedVideo)] = split(p->RewardedVideoId);
    ids[idx(AdsType::InterstitialRewardedVideo)] = split(p->InterstitialRewardedId);
    ids[idx(AdsType::OfferWall)] = split(p->OfferWallId);
    placements[idx(AdsType::Banner)] = split(p->BannerAdPlacementConfig);
    placements[idx(AdsType::Interstitial)] = split(p->InterstitialAdPlacementConfig);
    placements[idx(AdsType::RewardedVideo)] = split(p->RewardAdPlacementConfig);
    placements[idx(AdsType::InterstitialRewardedVideo)] = split(p->InterstitialRewardedPlacementConfig);
    placements[idx(AdsType::OfferWall)] = split(p->OfferWallPlacementConfig);

    std::array<bool, kAdsTypeCount> enabled{};
    for (AdsType t : kUnitOrder)
        enabled[idx(t)] = adEnabled(t);
    // An empty identifier names no unit; one already made is not made twice.
    auto make = [&](AdsType type, const std::string& id) -> AdStatusHandler* {
        // Identifiers are unique across types: one listed under two types belongs to whichever
        // pass and type reaches it first.
        if (id.empty() || mAdDownloadHandler.count(id)) return nullptr;
        std::unique_ptr<AdStatusHandler> h = CreateAdHandler(type, id);
        AdStatusHandler* raw = h.get();
        // Moving the unique_ptr into the map does not move the handler, so the raw pointer stays
        // good for the lists.
        mAdDownloadHandler[id] = std::move(h);
        return raw;
    };

    for (AdsType t : kUnitOrder)
        if (enabled[idx(t)])
            if (AdStatusHandler* h = make(t, ids[idx(t)].front())) {
                mAdHighPriorityList.push_back(h);
                DefaultList(t)->push_back(h);
            }
    // The division drops a trailing name without an identifier, and an empty setting, which splits
    // into one empty part, counts as no pairs.
    size_t pairs = 0;
    for (const auto& list : placements)
        pairs = std::max(pairs, list.size() / 2);
    // Walking the pairs outside and the types inside interleaves the types, so no type fills the
    // front of the low list alone. For "shop;d;menu;e", k = 1 reads index 3, which is e.
    for (size_t k = 0; k < pairs; ++k)
        for (AdsType t : kUnitOrder) {
            const auto& list = placements[idx(t)];
            if (enabled[idx(t)] && 2 * k + 1 < list.size())
                if (AdStatusHandler* h = make(t, list[2 * k + 1])) mAdLowPriorityList.push_back(h);
        }
    size_t most = 0;
    for (const auto& list : ids)
        most = std::max(most, list.size());
    // Starts at 1 because identifier 0 was handled in the first pass.
    for (size_t k = 1; k < most; ++k)
        for (AdsType t : kUnitOrder) {
            const auto& list = ids[idx(t)];
            if (enabled[idx(t)] && k < list.size())
                if (AdStatusHandler* h = make(t, list[k])) {
                    mAdLowPriorityList.push_back(h);
                    // Only these units and the first ones join the default list; a placement unit
                    // is found by its own identifier, not by an empty one.
                    DefaultList(t)->push_back(h);
                }
        }
}

void BaseAdsAdapter::StartAdsThread() {
    const BaseAdapterConfig::PlatformConfig* p = mConfig ? mConfig->Platform() : nullptr;
    // The held handle marks the loops as started, so a second call does not start another set.
    if (!p || mAdsThreadHolder) return;
    if (p->LoadMultipleAds) {
        // The delays of 0 to 4 s stagger the first requests of the five loops.
        mAdsThreadHolder = startRoutine(CRAutoRequestThread(AdsType::RewardedVideo, 0));
        startRoutine(CRAutoRequestThread(AdsType::Interstitial, 1));
        startRoutine(CRAutoRequestThread(AdsType::Banner, 2));
        startRoutine(CRAutoRequestThread(AdsType::OfferWall, 3));
        startRoutine(CRAutoRequestThread(AdsType::InterstitialRewardedVideo, 4));
    } else {
        mAdsThreadHolder = startRoutine(CRAutoRequestThread(AdsType::NUM, 0));
    }
}

bool BaseAdsAdapter::ShowAdsInterstitial(ResultCallback callback, const std::string&) {
    // The new callback replaces the whole list, so extra callbacks have to be added after this
    // call to be kept.
    mInterstitialAdCallback = {std::move(callback)};
    return false;
}

bool BaseAdsAdapter::ShowAdsReward(ResultCallback callback, const std::string&) {
    mRewardAdCallback = {std::move(callback)};
    return false;
}

bool BaseAdsAdapter::ShowAdsInterstitialReward(ResultCallback callback, const std::string&) {
    // Shares the callback list of the rewarded video.
    mRewardAdCallback = {std::move(callback)};
    return false;
}

AdStatusHandler* BaseAdsAdapter::FirstAvailableDefault(AdsType type) {
    if (std::vector<AdStatusHandler*>* list = DefaultList(type))
        for (AdStatusHandler* h : *list)
            if (h->IsAvailable(AdsAvailableSafeTime)) return h;
    return nullptr;
}

// With an identifier given, the type plays no part, and an unknown identifier is simply not
// available.
bool BaseAdsAdapter::IsAvailableUnit(AdsType type, const std::string& adId) {
    if (adId.empty()) return FirstAvailableDefault(type) != nullptr;
    auto it = mAdDownloadHandler.find(adId);
    return it != mAdDownloadHandler.end() && it->second->IsAvailable(AdsAvailableSafeTime);
}

bool BaseAdsAdapter::IsInterstitialAdAvailable(const std::string& adId) {
    return IsAvailableUnit(AdsType::Interstitial, adId);
}
bool BaseAdsAdapter::IsRewardAdAvailable(const std::string& adId) {
    return IsAvailableUnit(AdsType::RewardedVideo, adId);
}
bool BaseAdsAdapter::IsInterstitialRewardAdAvailable(const std::string& adId) {
    return IsAvailableUnit(AdsType::InterstitialRewardedVideo, adId);
}

// Only marks the slot and the state; the request loop reads that state right after this call. A
// second call for the same type takes over the slot.
void BaseAdsAdapter::DownloadAd(AdStatusHandler& ad) {
    if (!ValidType(ad._Type)) return;
    mAdsLoadStateArray[idx(ad._Type)] = AdsLoadState::Downloading;
    mCurrentDownloadArray[idx(ad._Type)] = &ad;
}

void BaseAdsAdapter::AdDownloadCallback(AdsType adType, bool result, const char* message) {
    if (!ValidType(adType)) return;
    AdStatusHandler* current = mCurrentDownloadArray[idx(adType)];
    // A result that arrives while the slot is empty, such as after a time-out has already closed
    // the download, changes nothing.
    if (!current || current->_Type != adType) return;
    mAdsLoadStateArray[idx(adType)] = result ? AdsLoadState::Loaded : AdsLoadState::Error;
    if (!result)
        if (auto* tracking = Analytics::TrackingManager::I())
            tracking->TrackAdsDownloadFail(adType, message ? message : "");
    current->OnAdAvailabilityUpdate(result);
    // The slot is emptied but the state stays Loaded or Error, because the request loop learns the
    // outcome from it.
    mCurrentDownloadArray[idx(adType)] = nullptr;
}

AdStatusHandler* BaseAdsAdapter::GetCurrentDownload(AdsType type) const {
    return ValidType(type) ? mCurrentDownloadArray[idx(type)] : nullptr;
}

AdsLoadState BaseAdsAdapter::GetCurrentAdsLoadState(AdsType type) const {
    return ValidType(type) ? mAdsLoadStateArray[idx(type)] : AdsLoadState::Idle;
}

// Drops the download without telling the unit. The Idle state lets a waiting request loop go on,
// counting neither a success nor a failure.
void BaseAdsAdapter::ForceFreeCurrentDownload(AdsType type) {
    if (!ValidType(type)) return;
    mCurrentDownloadArray[idx(type)] = nullptr;
    mAdsLoadStateArray[idx(type)] = AdsLoadState::Idle;
}

bool BaseAdsAdapter::IsAnyAdsDownload() const {
    return std::any_of(mCurrentDownloadArray.begin(), mCurrentDownloadArray.end(),
                       [](auto* h) { return h != nullptr; });
}

void BaseAdsAdapter::TrackAdRevenue(AdsType adType, double revenue, const std::string& network,
                                    const std::string& currency) {
    if (auto* tracking = Analytics::TrackingManager::I())
        tracking->TrackAdsRevenue(adType, revenue, network, currency);
}

void BaseAdsAdapter::Invoke(std::vector<ResultCallback>& callbacks, bool result) {
    std::vector<ResultCallback> run;
    // Callbacks added while these run land in the emptied member list and wait for the next
    // Invoke.
    run.swap(callbacks);
    for (auto& cb : run)
        if (cb) cb(result);
}

} // namespace Orvane::Ads

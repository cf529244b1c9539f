/*
 * Gates ad requests before they reach the mediation adapter and books what came of them. Init
 * builds the adapter once, and a routine starts its ad thread when it reports ready. An
 * interstitial or rewarded show call then checks the connection and that no full-screen ad is up,
 * resolves the placement to a unit, and counts a view only if an ad is really on screen. A
 * rewarded ad's result arrives later through OnRewardAdsViewed. The methods tolerate a missing
 * mSaveData, and those that change its fields set DataChanged.
 */
#include "framework/ads/ads_manager.h"

#include "framework/core/framework_global_config.h"
#include "framework/core/save_game_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "framework/ads/mediation_ads_adapter.h"
#include "framework/analytics/tracking_manager.h"
#include "framework/core/call_record.h"
#include "framework/core/main_thread_dispatcher.h"
#include "framework/core/utility.h"
#include "platform/ads/local_mediation_sdk.h"

namespace Orvane::Ads {
namespace {

void record(const char* name, eng::Json params = eng::Json::object()) {
    CallRecord::global().add("ad", name, std::move(params));
}

Analytics::TrackingManager* tracking() {
    return Analytics::TrackingManager::I();
}

// "name;unit;name;unit" -> map; a later name wins, an unpaired last part is ignored.
void fillPlacements(const std::string& text, std::map<std::string, std::string>& map) {
    map.clear();
    if (text.empty()) return;
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    // Names sit at even indexes and units at odd ones, so i steps over the units: "a;1;b;2;c"
    // stores a=1 and b=2, and c at index 4 has no unit after it and is dropped.
    for (size_t i = 1; i < parts.size(); i += 2)
        map[parts[i - 1]] = parts[i];
}

} // namespace

AdsManager::AdsManager() = default;
// The save manager outlives scenes: a destroyed record leaves it.
AdsManager::~AdsManager() {
    SaveGameManager::I().Unregister(this);
}

std::unique_ptr<eng::Component> AdsManager::clone() const {
    return std::make_unique<AdsManager>(*this);
}

void AdsManager::RegisterSettings(eng::Settings& settings) {
    BaseAdapterConfig::RegisterSettings(settings);
    platform::ads::LocalAdNetworkDef::RegisterSettings(settings);
}

// Null until Init has built the adapter, and again if the adapter is destroyed, which is why
// callers test the result instead of relying on mInited.
MediationAdsAdapter* AdsManager::Adapter() const {
    return adapter_.get();
}

void AdsManager::onStart() {
    if (!mSaveData) SetData(""); // no save manager yet: a fresh record, kept in memory
    if (AutoInit) Init();
}

void AdsManager::Init() {
    if (mInited) return;
    // Set before the configuration is checked, so a missing configuration is reported once and
    // later calls do nothing. mInited alone therefore doesn't mean that an adapter exists;
    // IsAdapterInited tests both.
    mInited = true;
    FrameworkGlobalConfig::CheckTester();
    MainThreadDispatcher::I();
    const BaseAdapterConfig::PlatformConfig* platform = CurrentConfig ? CurrentConfig->Platform() : nullptr;
    if (!platform) {
        eng::log::error("AdsManager does not have correct Ads Config");
        return;
    }
    eng::SceneObject* child = object()->scene()->create("AdsAdapter", object());
    MediationAdsAdapter* adapter = child->add<MediationAdsAdapter>();
    adapter_ = adapter;
    adapter->Init(*CurrentConfig);
    adapter->SetBannerPosition(_DefaultBannerPosition);
    // The adapter keeps the callback, so it captures a Ref instead of the raw pointer: if the
    // manager is gone when a reward arrives, get() gives null and the call is dropped.
    eng::Ref<AdsManager> self(this);
    adapter->SetOfferWallCallback([self](const eng::Json& data) {
        if (AdsManager* m = self.get()) m->onOfferwallRewardCallback(data);
    });
    fillPlacements(platform->BannerAdPlacementConfig, mBannerAdPlacementConfig);
    fillPlacements(platform->InterstitialAdPlacementConfig, mInterstitialAdPlacementConfig);
    fillPlacements(platform->RewardAdPlacementConfig, mRewardAdPlacementConfig);
    fillPlacements(platform->InterstitialRewardedPlacementConfig, mInterstitialRewardAdPlacementConfig);
    fillPlacements(platform->OfferWallPlacementConfig, mOfferWallPlacementConfig);
    if (AutoStartAdThread) UpdateAdThread();
}

void AdsManager::UpdateAdThread() {
    if (!Adapter()) {
        eng::log::error("AdsManager is not inited correctly!");
        return;
    }
    startRoutine(CRStartAdThreadWhenReady());
}

eng::Routine AdsManager::CRStartAdThreadWhenReady() {
    // Looks again once a frame, without a time limit, until the adapter reports itself
    // initialised. The adapter is fetched anew after the wait because it isn't held across the
    // suspensions.
    while (!IsAdapterInited())
        co_await eng::wait::nextFrame();
    if (MediationAdsAdapter* a = Adapter()) a->StartAdsThread();
}

bool AdsManager::IsAdapterInited() const {
    const MediationAdsAdapter* a = Adapter();
    return mInited && a && a->IsInited();
}

bool AdsManager::IsAdsRemoved() const {
    return mSaveData && mSaveData->RemoveAds;
}

// The flag is set first, so the purchase counts even when UpdateAdThread finds no adapter and only
// logs an error. With an adapter, its StartAdsThread runs again under the new flag.
void AdsManager::PurchaseRemoveAds() {
    if (mSaveData) mSaveData->RemoveAds = true;
    DataChanged = true;
    UpdateAdThread();
}

void AdsManager::SetBannerPosition(BannerPosition position) {
    if (MediationAdsAdapter* a = Adapter()) a->SetBannerPosition(position);
}

void AdsManager::ShowBanner() {
    const bool removed = IsAdsRemoved();
    // Recorded before the decision and with the flag, so a request refused because ads were
    // removed still shows up in the call record.
    record("ShowBanner", {{"removed", removed}});
    if (MediationAdsAdapter* a = Adapter(); a && !removed) a->ShowAdsBanner();
}

void AdsManager::HideBanner() {
    record("HideBanner");
    // Not gated on IsAdsRemoved, unlike showing: a banner that is up when the player buys the
    // removal must still be able to go away.
    if (MediationAdsAdapter* a = Adapter()) a->HideAdsBanner();
}

const std::string& AdsManager::AdUnitOf(const std::map<std::string, std::string>& map,
                                        const std::string& placement) const {
    // Static because the method returns a reference: the empty result has to outlive the call. An
    // empty placement and an unknown one both end here.
    static const std::string none;
    if (placement.empty()) return none;
    auto it = map.find(placement);
    return it == map.end() ? none : it->second;
}

bool AdsManager::IsInterstitialAvailabie(const std::string& placement) {
    MediationAdsAdapter* a = Adapter();
    if (!a || !Utility::HasInternet()) return false;
    return a->IsInterstitialAdAvailable(AdUnitOf(mInterstitialAdPlacementConfig, placement));
}

bool AdsManager::ShowInterstitial(std::function<void(bool)> callback, const std::string& reason,
                                  const std::string& placement) {
    MediationAdsAdapter* a = Adapter();
    bool shown = false;
    if (Utility::HasInternet()) {
        const bool removed = IsAdsRemoved();
        const bool showing = IsFullscreenAdShowing();
        // Reported before the adapter is asked, so a chance to show an ad is counted even when no
        // ad turns out to be loaded.
        if (!removed && !showing) tracking()->TrackAdsReady(AdsType::Interstitial, {{"location", reason}});
        // The callback is passed as a copy, because the refusal path below still needs it.
        if (!removed && a && !showing &&
            a->ShowAdsInterstitial(callback, AdUnitOf(mInterstitialAdPlacementConfig, placement))) {
            // The adapter can accept a request without having an ad on screen. Such a request
            // still returns true, since the callback is now the adapter's to run, but it isn't
            // counted as a view.
            if (a->FullscreenAdShowing())
                tracking()->TrackAdsView(AdsType::Interstitial, {{"location", reason}});
            shown = true;
        }
    }
    record("ShowInterstitial", {{"location", reason}, {"placement", placement}, {"shown", shown}});
    // Runs after the request is recorded, so whatever the callback records itself comes later.
    // Once the adapter has accepted, this must not run, or the caller would be answered twice.
    if (!shown && callback) callback(false);
    return shown;
}

bool AdsManager::IsRewardAvailable(const std::string& location, const std::string& placement,
                                   bool rewardAdOnly) {
    MediationAdsAdapter* a = Adapter();
    if (!a || !Utility::HasInternet()) return false;
    // An empty location makes this a silent query: the same answer without a tracking event.
    if (!location.empty() && !IsFullscreenAdShowing())
        tracking()->TrackAdsReady(AdsType::RewardedVideo, {{"location", location}});
    const bool available = a->IsRewardAdAvailable(AdUnitOf(mRewardAdPlacementConfig, placement));
    // The interstitial stands in only when no rewarded ad is ready, the caller allows it and the
    // switch is on. It is asked for with an empty unit, since the placement belongs to the
    // rewarded map.
    if (available || rewardAdOnly) return available;
    return _UseInterstitialForRewardAd && a->IsInterstitialAdAvailable("");
}

bool AdsManager::ShowRewardVideo(std::function<void(bool)> callback, const std::string& location,
                                 const std::string& item_type, const std::string& placement,
                                 bool rewardAdOnly) {
    MediationAdsAdapter* a = Adapter();
    bool shown = false;
    if (a && !IsFullscreenAdShowing() && Utility::HasInternet()) {
        eng::Ref<AdsManager> self(this);
        // Books the result for the manager itself, separately from the game's callback, and does
        // nothing if the manager has been destroyed by then.
        auto viewed = [self](bool result) {
            if (AdsManager* m = self.get()) m->OnRewardAdsViewed(result);
        };
        const eng::Json impression = {{"location", location}, {"type", item_type}};
        // Tries the rewarded ad first and an interstitial only if that is refused, the same order
        // as IsRewardAvailable. The callback is copied into the first attempt so that the second
        // can still use it.
        if (a->ShowAdsReward(callback, AdUnitOf(mRewardAdPlacementConfig, placement))) {
            shown = a->FullscreenAdShowing();
            if (shown) {
                a->AddRewardCallback(viewed);
                tracking()->TrackAdsView(AdsType::RewardedVideo, impression);
            }
        } else if (!rewardAdOnly && _UseInterstitialForRewardAd && a->ShowAdsInterstitial(callback, "")) {
            shown = a->FullscreenAdShowing();
            if (shown) {
                a->AddInterstitialCallback(viewed);
                tracking()->TrackAdsView(AdsType::InterstitialRewardedVideo, impression);
            }
        }
        // Raised only for an ad that is really up, because OnRewardAdsViewed is what takes the
        // cover down again.
        if (shown && _ShowSimpleLoadingScreen) ShowSimpleLoadingScreen(true);
    }
    // Kept for the RewardResult entry: OnRewardAdsViewed is given only the result, not the
    // location.
    if (shown) rewardLocation_ = location;
    record("ShowRewardVideo", {{"location", location}, {"item_type", item_type}, {"shown", shown}});
    return shown;
}

// Only a watched ad raises the saved count; a false result is tracked as a skip. Both are recorded
// and both lower the loading cover, so an override should keep calling this version or do the
// same.
void AdsManager::OnRewardAdsViewed(bool result) {
    if (result) {
        if (mSaveData) {
            ++mSaveData->RewardAdsViewed;
            DataChanged = true;
        }
    } else {
        tracking()->TrackAdsRewardSkip(eng::Json::object());
    }
    record("RewardResult", {{"location", rewardLocation_}, {"watched", result}});
    if (_ShowSimpleLoadingScreen) ShowSimpleLoadingScreen(false);
}

// The unnamed last parameter has no effect: this type has no interstitial fallback that it could
// switch off.
bool AdsManager::IsInterstitialRewardAvailable(const std::string& location, const std::string& placement,
                                               bool) {
    MediationAdsAdapter* a = Adapter();
    if (!a || !Utility::HasInternet()) return false;
    if (!location.empty() && !IsFullscreenAdShowing())
        tracking()->TrackAdsReady(AdsType::InterstitialRewardedVideo, {{"location", location}});
    return a->IsInterstitialRewardAdAvailable(AdUnitOf(mInterstitialRewardAdPlacementConfig, placement));
}

bool AdsManager::ShowInterstitialRewardVideo(std::function<void(bool)> callback, const std::string& location,
                                             const std::string& item_type, const std::string& placement) {
    MediationAdsAdapter* a = Adapter();
    if (!a || IsFullscreenAdShowing() || !Utility::HasInternet()) return false;
    if (!a->ShowAdsInterstitialReward(std::move(callback),
                                      AdUnitOf(mInterstitialRewardAdPlacementConfig, placement)))
        return false;
    // Accepted but not on screen counts as not shown, so no view is tracked, no result is hooked
    // up and the loading cover stays down.
    if (!a->FullscreenAdShowing()) return false;
    eng::Ref<AdsManager> self(this);
    a->AddRewardCallback([self](bool result) {
        if (AdsManager* m = self.get()) m->OnRewardAdsViewed(result);
    });
    tracking()->TrackAdsView(AdsType::InterstitialRewardedVideo,
                             {{"location", location}, {"type", item_type}});
    if (_ShowSimpleLoadingScreen) ShowSimpleLoadingScreen(true);
    return true;
}

// --- offerwall (the game ships without one: SupportAdsType[OfferWall] is false)

void AdsManager::CheckOfferwallReward() {
    if (MediationAdsAdapter* a = Adapter(); a && !IsFullscreenAdShowing()) a->CheckOfferwallReward();
}

bool AdsManager::IsOfferWallAvailable(const std::string& location, const std::string& placement) {
    MediationAdsAdapter* a = Adapter();
    if (!a || IsFullscreenAdShowing()) return false;
    if (!location.empty()) tracking()->TrackAdsReady(AdsType::OfferWall, {{"location", location}});
    return a->IsOfferWallAvailable(AdUnitOf(mOfferWallPlacementConfig, placement));
}

void AdsManager::ShowOfferWall(const std::string& location, const std::string& placement) {
    MediationAdsAdapter* a = Adapter();
    if (!a || IsFullscreenAdShowing()) return;
    a->ShowOfferWall(placement);
    tracking()->TrackAdsView(AdsType::OfferWall, {{"location", location}});
}

void AdsManager::onOfferwallRewardCallback(const eng::Json& rewardData) {
    if (rewardData.is_null()) return;
    eng::log::error("onOfferwallRewardCallback unhandle");
    if (!mSaveData) return;
    // One positive balance is enough, and the handler is called once however many currencies have
    // credit: with balances 0, 5 and 3 it runs once, at the 5.
    for (const auto& [name, credit] : mSaveData->TotalOfferwallCreditRewarded)
        if (credit > 0) {
            HandleOfferwallReward();
            return;
        }
}

void AdsManager::onConsumeAllOfferwallReward() {
    if (!mSaveData) return;
    auto& credits = mSaveData->TotalOfferwallCreditRewarded;
    // The claims are tracked before the balances are cleared, since the events carry the amounts.
    // Only currencies listed in OfferwallCreditNames are tracked, while the loop below zeroes
    // every balance and keeps the entries.
    for (const std::string& name : OfferwallCreditNames)
        if (auto it = credits.find(name); it != credits.end() && it->second > 0)
            tracking()->TrackEvent("ADS_OFFERWALL_CLAIM", eng::Json{{"type", name}, {"value", it->second}});
    for (auto& [name, credit] : credits)
        credit = 0;
    DataChanged = true;
}

void AdsManager::HandleOfferwallReward() {
    eng::log::warn("Need to override and implement for each game!!!");
}

// --- record and queries

int AdsManager::GetRewardAdsViewNumber() const {
    return mSaveData ? mSaveData->RewardAdsViewed : 0;
}

bool AdsManager::IsFullscreenAdShowing() const {
    const MediationAdsAdapter* a = Adapter();
    return a && a->FullscreenAdShowing();
}

int AdsManager::GetAdsDownloadTimeout() const {
    return mSaveData ? mSaveData->AdsDownloadTimeout : -1;
}

// The switch lives in two places: the field is what the reward fallback and IsAdEnabled read, the
// record is what gets saved. Without a record it still applies for this run.
void AdsManager::SetUseInterstitialForReward(bool allow) {
    _UseInterstitialForRewardAd = allow;
    if (mSaveData) mSaveData->UseInterstitialForReward = allow;
    DataChanged = true;
}

void AdsManager::SetAdsDownloadTimeout(int time) {
    // Unlike the interstitial switch, the time-out has no field outside the record, so without one
    // the value is dropped and GetAdsDownloadTimeout stays at -1.
    if (!mSaveData) return;
    mSaveData->AdsDownloadTimeout = time;
    DataChanged = true;
}

bool AdsManager::IsAdEnabled(AdsType type) const {
    switch (type) {
    case AdsType::Banner:
    case AdsType::Interstitial:
        // Bought removal turns these two types off unless interstitials may stand in for rewarded
        // ads. With removal bought and the switch on, the answer is again the SupportAdsType
        // entry. The rewarded types below ignore the removal, since the player asks for those.
        if (IsAdsRemoved() && !_UseInterstitialForRewardAd) return false;
        return SupportAdsType[static_cast<size_t>(type)];
    case AdsType::RewardedVideo:
    case AdsType::InterstitialRewardedVideo:
    case AdsType::OfferWall:
        return SupportAdsType[static_cast<size_t>(type)];
    case AdsType::NUM:
        break;
    }
    return false;
}

} // namespace Orvane::Ads

// The request loop: keeps every unit of a type (or of all types) loaded, one download at a
// time, with a download time-out and waits of 3, 5, 7, 9, 9, ... s after failures.
#include <algorithm>

#include <fmt/format.h>

#include "framework/ads/ads_manager.h"
#include "framework/ads/base_ads_adapter.h"
#include "framework/analytics/tracking_manager.h"
#include "framework/core/utility.h"

namespace Orvane::Ads {

namespace {
constexpr int kSavedTimeoutFloor = 30; // s: a saved time-out counts only above this
}

// A saved 45 gives 45 s; a saved 30, or no manager, gives the configured limit. The loop asks
// again on each waiting frame, so a change also affects a running download.
float BaseAdsAdapter::DownloadTimeLimit() const {
    AdsManager* m = AdsManager::Find();
    const int saved = m ? m->GetAdsDownloadTimeout() : -1;
    if (saved > kSavedTimeoutFloor) return static_cast<float>(saved);
    return mConfig ? mConfig->GetDownloadTimeout() : BaseAdapterConfig{}.GetDownloadTimeout();
}

eng::Routine BaseAdsAdapter::CRAutoRequestThread(AdsType adsType, float delayTime) {
    if (delayTime > 0) co_await eng::wait::seconds(delayTime);
    // The lists are copied once, after the delay, so units made later are not seen by a loop
    // already running.
    std::vector<AdStatusHandler*> high, low;
    for (AdStatusHandler* h : mAdHighPriorityList)
        if (adsType == AdsType::NUM || h->_Type == adsType) high.push_back(h);
    for (AdStatusHandler* h : mAdLowPriorityList)
        if (adsType == AdsType::NUM || h->_Type == adsType) low.push_back(h);
    // A type without a high-priority unit gets no loop, even if it has low-priority ones.
    if (high.empty()) co_return;
    AdStatusHandler* lastDownloadHandler = nullptr;
    size_t offsetIndex = 0;
    int errorCount = 0;
    const eng::Time& time = engine().time();

    for (;;) {
        if (!Utility::DelayHasInternet()) {
            co_await eng::wait::nextFrame();
            continue;
        }
        // The unit just tried is passed over once, so one failing unit cannot hold the loop.
        auto wanted = [&](AdStatusHandler* h) { return h != lastDownloadHandler && !h->IsAvailable(0); };
        AdStatusHandler* pick = nullptr;
        // Low-priority units get a turn only when each high one is loaded or was the one just
        // tried.
        if (auto it = std::find_if(high.begin(), high.end(), wanted); it != high.end()) pick = *it;
        if (!pick && !low.empty()) {
            // The start moves on by one each time: with three units and offsetIndex 4, the search
            // order is 1, 2, 0.
            for (size_t i = 0; i < low.size() && !pick; ++i)
                if (AdStatusHandler* h = low[(offsetIndex + i) % low.size()]; wanted(h)) pick = h;
            ++offsetIndex;
        }
        // Storing null also lifts the skip. A lone failing unit is picked, passed over for one
        // round, then picked again.
        lastDownloadHandler = pick;
        if (!pick) {
            co_await eng::wait::nextFrame();
            continue;
        }
        while (FullscreenAdShowing())
            co_await eng::wait::nextFrame();
        // Waiting for the full-screen ad may have taken many frames, so the unit is checked again
        // before a download is spent on it.
        pick->ForceCheckAvailable();
        if (pick->_Available) {
            co_await eng::wait::nextFrame();
            continue;
        }

        // Taken from the unit, because adsType is NUM in the shared loop and would not index the
        // state array.
        const AdsType type = pick->_Type;
        const size_t t = static_cast<size_t>(type);
        DownloadAd(*pick);
        float downloadTime = 0;
        for (;;) {
            const AdsLoadState state = mAdsLoadStateArray[t];
            if (state == AdsLoadState::Downloading) {
                co_await eng::wait::nextFrame();
                downloadTime += time.deltaTime;
                // The state is read again because the result may have arrived during the frame
                // just waited.
                if (mAdsLoadStateArray[t] == AdsLoadState::Downloading &&
                    downloadTime >= DownloadTimeLimit()) {
                    // Set before the callback, which returns early when the slot is already empty
                    // and would leave the state at Downloading, keeping this loop waiting.
                    mAdsLoadStateArray[t] = AdsLoadState::Error;
                    AdDownloadCallback(type, false, "timeout");
                }
                continue;
            }
            if (state == AdsLoadState::Loaded) {
                errorCount = 0;
                if (auto* tracking = Analytics::TrackingManager::I())
                    tracking->TrackEvent(fmt::format("ADS_{}_DOWNLOAD", ToUpperName(type)),
                                         eng::Json{{"value", downloadTime}});
            } else if (state == AdsLoadState::Error) {
                // The count is read before it is raised and capped at index 3. It belongs to the
                // loop, not the unit, so failures of different units add up until a download
                // succeeds.
                const int extra = sAdsErrorDelayTime[static_cast<size_t>(std::min(errorCount, 3))];
                co_await eng::wait::seconds(mConfig->GetErrorRetryInterval() + static_cast<float>(extra));
                ++errorCount;
            }
            // An Idle state comes straight here, with no retry wait.
            co_await eng::wait::nextFrame();
            break;
        }
    }
}

} // namespace Orvane::Ads

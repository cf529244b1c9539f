/*
 * Plays an ad network's part with timers, chances and test views. Load and full-screen show
 * requests send no notice themselves; update() does so frame by frame, in a fixed order:
 * initialisation, refused shows, finished loads, the current show, then a delayed reward. units_
 * keeps the load state per id, where a full-screen unit goes from Loading to Ready to Shown and
 * back to Idle, and shown_ holds the one current show. Closing, clicking and banner changes notify
 * the listener directly.
 */
#include "platform/ads/local_mediation_sdk.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "platform/ads/test_ad_view.h"

namespace platform::ads {

LocalMediationSdk::LocalMediationSdk(eng::Engine& engine, LocalAdNetworkDef d)
    : def(std::move(d)), engine_(engine) {
    engine_.addSystem(this);
}

LocalMediationSdk::~LocalMediationSdk() {
    engine_.removeSystem(this);
    // The views live in a scene, not in this object, so they have to be destroyed here; no hidden
    // notice goes out.
    if (shown_)
        if (TestAdView* v = shown_->view.get()) eng::destroy(v->object());
    if (TestBannerView* b = bannerView_.get()) eng::destroy(b->object());
}

void LocalMediationSdk::initialize() {
    // Repeated calls are ignored, before and after the notice. Even with initSeconds at 0 the
    // notice waits for the next update().
    if (initialized_ || initPending_) return;
    initPending_ = true;
    initAt_ = now() + def.initSeconds;
}

bool LocalMediationSdk::chance(float rate) const {
    // The ends are settled without a draw, so rates of 0 and 1 leave the shared random sequence as
    // it was.
    if (rate <= 0) return false;
    if (rate >= 1) return true;
    return eng::Random::global().value() < rate;
}

// Unless the unit is on screen, its load starts over, even if it was ready. With loadSeconds at 1,
// requests at 10.0 and 10.5 get one answer, at 11.5.
void LocalMediationSdk::load(const std::string& unitId, AdFormat format) {
    if (shown_ && shown_->state.unitId == unitId) {
        if (shown_->state.displayed) return; // on screen: loads again once closed
        shown_.reset();                      // a show that never displayed is given up
    }
    Unit& u = units_[unitId];
    u.format = format;
    u.state = UnitState::Loading;
    u.readyAt = now() + def.loadSeconds;
    ++u.loads;
    ++loadRequests_;
}

int LocalMediationSdk::loadRequests(const std::string& unitId) const {
    auto it = units_.find(unitId);
    return it == units_.end() ? 0 : it->second.loads;
}

// Called when a load's answer is due. The listed ids are tried first, entry by entry: in "a;b",
// start goes 0, 2, 4 and the loop ends past size 3. An empty entry matches nothing, and an id not
// listed is left to fillRate.
bool LocalMediationSdk::fills(const std::string& unitId) const {
    for (size_t start = 0; start <= def.failingUnits.size();) {
        const size_t end = std::min(def.failingUnits.find(';', start), def.failingUnits.size());
        if (def.failingUnits.compare(start, end - start, unitId) == 0 && end > start) return false;
        start = end + 1;
    }
    return chance(def.fillRate);
}

// A new banner starts hidden and still loading: it goes up once the load has filled and showBanner
// has been called, in either order.
void LocalMediationSdk::createBanner(const std::string& unitId, BannerSdkPosition position) {
    if (bannerUnit_ == unitId) bannerUnit_.clear();
    load(unitId, AdFormat::Banner);
    Unit& u = units_[unitId];
    u.position = position;
    u.bannerVisible = false;
    refreshBanner();
}

void LocalMediationSdk::showBanner(const std::string& unitId) {
    auto it = units_.find(unitId);
    if (it == units_.end() || it->second.format != AdFormat::Banner) return;
    it->second.bannerVisible = true;
    refreshBanner();
}

void LocalMediationSdk::hideBanner(const std::string& unitId) {
    auto it = units_.find(unitId);
    if (it == units_.end() || it->second.format != AdFormat::Banner) return;
    // A loaded unit stays Ready, so showing it again needs no new load; meanwhile another loaded,
    // visible banner may take the strip.
    it->second.bannerVisible = false;
    refreshBanner();
}

bool LocalMediationSdk::bannerShown() const {
    return !bannerUnit_.empty();
}

// The banner on screen follows the first loaded, visible banner unit.
void LocalMediationSdk::refreshBanner() {
    std::string want;
    const Unit* unit = nullptr;
    // units_ is ordered by id, so among several candidates the smallest id wins, not the latest
    // shown.
    for (const auto& [id, u] : units_)
        if (u.format == AdFormat::Banner && u.bannerVisible && u.state == UnitState::Ready) {
            want = id;
            unit = &u;
            break;
        }
    if (want == bannerUnit_ && (want.empty() || bannerView_)) return;
    if (TestBannerView* b = bannerView_.get()) eng::destroy(b->object());
    bannerView_ = nullptr;
    bannerUnit_ = want;
    if (!unit) return;
    const bool top = unit->position == BannerSdkPosition::TopLeft ||
                     unit->position == BannerSdkPosition::TopCenter ||
                     unit->position == BannerSdkPosition::TopRight;
    if (eng::Scene* scene = viewScene())
        bannerView_ =
            TestBannerView::Create(*scene, kBannerRatio, top, [self = eng::Ref<LocalMediationSdk>(this)] {
                if (LocalMediationSdk* n = self.get()) n->clickBanner();
            });
    if (listener_) listener_->onAdRevenuePaid(AdFormat::Banner, {want, def.networkName, def.revenue});
}

bool LocalMediationSdk::ready(const std::string& unitId, AdFormat format) const {
    auto it = units_.find(unitId);
    return it != units_.end() && it->second.format == format && it->second.state == UnitState::Ready;
}

// Settles the show's outcome at once but leaves its notices for later. An ad that is not ready is
// stored as a Fail, so it is reported the same way as a chance failure.
void LocalMediationSdk::show(const std::string& unitId, AdFormat format) {
    if (shown_ && shown_->state.displayed) {
        // The ad on screen stays; this request fails on its own, like any notice: later.
        pendingFailures_.emplace_back(format, unitId);
        return;
    }
    Shown s;
    s.state.unitId = unitId;
    s.state.format = format;
    s.state.timeLeft = format == AdFormat::Rewarded ? def.rewardedSeconds : def.interstitialSeconds;
    if (!ready(unitId, format)) {
        s.outcome = Outcome::Fail;
    } else {
        units_[unitId].state = UnitState::Shown;
        // The second chance is drawn only if the first did not hit: with both rates at 0.5, half
        // fail, a quarter never display and a quarter go up.
        s.outcome = chance(def.displayFailRate)    ? Outcome::Fail
                    : chance(def.neverDisplayRate) ? Outcome::Never
                                                   : Outcome::Display;
        s.state.neverDisplays = s.outcome == Outcome::Never;
    }
    shown_ = std::move(s); // a show that never displayed is abandoned
    // The ad goes up at once; its displayed notice follows with the next frame.
    if (shown_->outcome == Outcome::Display) putUp(*shown_);
}

// May return null; the ad or banner then runs without a view, with its notices and countdown
// unchanged.
eng::Scene* LocalMediationSdk::viewScene() const {
    const eng::SceneManager& scenes = engine_.scenes();
    if (eng::Scene* s = scenes.resident()) return s;
    return scenes.active();
}

void LocalMediationSdk::update() {
    if (initPending_ && now() >= initAt_) {
        initPending_ = false;
        initialized_ = true;
        if (listener_) listener_->onSdkInitialized();
    }
    // Swapped out first, because a handler may call show() again: a new refusal then lands in
    // pendingFailures_ for the next frame rather than in the list being walked.
    failing_.swap(pendingFailures_);
    for (const auto& [format, unit] : failing_)
        if (listener_) listener_->onAdDisplayFailed(format, unit, ErrorCode::AdNotReady);
    failing_.clear();
    finishLoads();
    advanceShown();
    if (pendingRewardAt_ >= 0 && now() >= pendingRewardAt_) {
        pendingRewardAt_ = -1;
        if (listener_) listener_->onRewardReceived(pendingRewardUnit_);
    }
}

void LocalMediationSdk::finishLoads() {
    due_.clear();
    // Collected first, as handlers may request loads and add units while the answers go out. The
    // pointers hold because std::map keeps its nodes in place on insertion.
    for (auto& [id, u] : units_)
        if (u.state == UnitState::Loading && now() >= u.readyAt) due_.emplace_back(id, &u);
    for (auto& [id, u] : due_) {
        // A notice handler may have asked again meanwhile.
        if (u->state != UnitState::Loading || now() < u->readyAt) continue;
        const bool filled = fills(id);
        u->state = filled ? UnitState::Ready : UnitState::Idle;
        if (u->format == AdFormat::Banner) refreshBanner();
        if (!listener_) continue;
        if (filled)
            listener_->onAdLoaded(u->format, id);
        else
            listener_->onAdLoadFailed(u->format, id, def.errorCode);
    }
}

void LocalMediationSdk::putUp(Shown& s) {
    s.state.displayed = true;
    s.displayNoticeDue = true;
    if (eng::Scene* scene = viewScene()) {
        const char* title = s.state.format == AdFormat::Rewarded ? "Rewarded Test Ad" : "Test Ad";
        eng::Ref<LocalMediationSdk> self(this); // the view may outlive the network
        s.view = TestAdView::Create(
            *scene, title,
            [self] {
                if (LocalMediationSdk* n = self.get()) n->closeAd();
            },
            [self] {
                if (LocalMediationSdk* n = self.get()) n->clickAd();
            });
        s.view->SetSecondsLeft(s.state.timeLeft);
    }
}

void LocalMediationSdk::sendDisplayed(Shown& s) {
    s.displayNoticeDue = false;
    if (!listener_) return;
    listener_->onAdDisplayed(s.state.format, s.state.unitId);
    listener_->onAdRevenuePaid(s.state.format, {s.state.unitId, def.networkName, def.revenue});
}

void LocalMediationSdk::advanceShown() {
    if (!shown_) return;
    Shown& s = *shown_;
    // Stays in place without any notice until the unit is loaded again or another show replaces
    // it.
    if (s.outcome == Outcome::Never) return;
    if (s.outcome == Outcome::Fail) {
        // Copied because the reset destroys s; shown_ is emptied before the notice so the handler
        // can start another show.
        const std::string unit = s.state.unitId;
        const AdFormat format = s.state.format;
        // Only a unit marked Shown goes back to Idle: a show refused as not ready must not cancel
        // a load still running.
        if (auto it = units_.find(unit); it != units_.end() && it->second.state == UnitState::Shown)
            it->second.state = UnitState::Idle;
        shown_.reset();
        if (listener_) listener_->onAdDisplayFailed(format, unit, ErrorCode::DisplayFailed);
        return;
    }
    if (s.displayNoticeDue) {
        sendDisplayed(s);
        return; // the countdown starts with the next frame
    }
    s.state.timeLeft = std::max(0.0, s.state.timeLeft - engine_.time().unscaledDeltaTime);
    if (TestAdView* v = s.view.get()) v->SetSecondsLeft(s.state.timeLeft);
    if (s.state.timeLeft > 0) return;
    // Without autoClose the ad stays up at 0 and comes through here every frame; rewardSent keeps
    // it to one reward. With a delay it marks the reward as scheduled, not yet sent.
    if (s.state.format == AdFormat::Rewarded && !s.state.rewardSent) {
        s.state.rewardSent = true;
        if (def.rewardDelay > 0) {
            pendingRewardUnit_ = s.state.unitId;
            pendingRewardAt_ = now() + def.rewardDelay;
        } else if (listener_) {
            listener_->onRewardReceived(s.state.unitId);
        }
    }
    if (shown_ && def.autoClose) close(false);
}

bool LocalMediationSdk::closeAd() {
    if (!shown_ || !shown_->state.displayed) return false;
    close(true);
    return true;
}

// Needs a show in shown_. The show is moved out and its unit set to Idle before onAdHidden, so the
// handler can load or show again at once while the ids stay valid for the notice. byPlayer is
// false when the countdown closed the ad.
void LocalMediationSdk::close(bool byPlayer) {
    if (shown_->displayNoticeDue) sendDisplayed(*shown_); // closed within its first frame
    if (!shown_) return;
    Shown s = std::move(*shown_);
    shown_.reset();
    if (TestAdView* v = s.view.get()) eng::destroy(v->object());
    if (auto it = units_.find(s.state.unitId); it != units_.end() && it->second.state == UnitState::Shown)
        it->second.state = UnitState::Idle;
    // Closed early, a rewarded ad's pending reward never comes.
    if (byPlayer && !s.state.rewardSent) pendingRewardAt_ = -1;
    if (listener_) listener_->onAdHidden(s.state.format, s.state.unitId);
}

// A click only notifies: the ad stays up and its countdown goes on.
bool LocalMediationSdk::clickAd() {
    if (!shown_ || !shown_->state.displayed) return false;
    if (listener_) listener_->onAdClicked(shown_->state.format, shown_->state.unitId);
    return true;
}

bool LocalMediationSdk::clickBanner() {
    if (bannerUnit_.empty()) return false;
    if (listener_) listener_->onAdClicked(AdFormat::Banner, bannerUnit_);
    return true;
}

} // namespace platform::ads

/*
 * Plays a level by polling: read the game's state, make one choice or one move, let frames pass,
 * look again. playLevel first has toReady bring the mode up, then alternates between the random
 * player's moves while play is open and handleScreens while something covers it. handleScreens
 * notes a win or loss in result_, which playLevel reads to recognise a revive or the end of the
 * level. Waiting is bounded by simulated time, and a wait that runs out becomes a fault in the
 * tally and ends the soak.
 */
#include "tools/soak/soak_session.h"

#include <limits>

#include <fmt/format.h>

#include "framework/ui/canvas_manager.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"

namespace soak {

namespace {

using Orvane::UI::CanvasManager;
using Orvane::UI::eUILayer;
using Quorrel::GlobalInfo;
using Quorrel::ModeGameState;

// How a player chooses.
constexpr float kPauseChance = 0.1f;       // a level paused once
constexpr float kHomeFromPause = 0.5f;     // a pause that goes home
// Chances are compared with a draw by choose, which keeps the answer while the same popup stays on
// top.
constexpr float kReviveChance = 0.5f;      // a revive offer taken
constexpr float kClaimChance = 0.5f;       // a reward claimed with the ad, not declined
constexpr float kGiftChance = 0.5f;        // an outfit gift taken
constexpr float kRateChance = 0.3f;        // the rate popup answered, not closed
// Ad chances are cut from a single roll: an interstitial is watched below 0.5, closed from 0.5 to
// 0.9 and tapped above 0.9.
constexpr float kWatchRewarded = 0.8f;     // a rewarded ad watched to the end, else closed
constexpr float kWatchInterstitial = 0.5f; // an interstitial watched, else closed or tapped
constexpr float kTapInterstitial = 0.1f;
// Counts accepted clicks, not looks at a button that is not there yet.
constexpr int kTriesBeforeOther = 4; // clicks that leave a popup open before the other choice

// Longer than any mode's clock: a level that runs on is stuck.
constexpr double kMostLevelSeconds = 900;
// Covers the loading of a scene and the popups left from the previous level, in simulated seconds.
constexpr double kMostSetUpSeconds = 60;

// The popup a player would have to answer first: AlwaysOnTop is searched before Popup, and each
// list from its end. The loading popup is passed over because it has nothing to choose. Empty when
// no other popup is open.
std::string topPopup(const eng::Json& state) {
    const eng::Json screens = state.value("screens", eng::Json::object());
    for (const char* layer : {"AlwaysOnTop", "Popup"}) {
        const eng::Json ids = screens.value(layer, eng::Json::array());
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            if (it->is_string() && *it != GlobalInfo::LoadingPopup) return *it;
    }
    return {};
}

// Looks through the whole Menu layer, so the menu is found even when another one is listed after
// it.
bool menuShown(const eng::Json& state, const char* id) {
    for (const eng::Json& s : state.value("screens", eng::Json::object()).value("Menu", eng::Json::array()))
        if (s == id) return true;
    return false;
}

} // namespace

// An answer that does not parse becomes an empty object, so callers can read fields with defaults
// and see it as a refusal.
eng::Json Session::request(const eng::Json& req) {
    auto answer = eng::parseJson(host_.driver().handle(req.dump()));
    return answer ? *answer : eng::Json::object();
}

// False when the driver did not answer ok. Callers use this to probe for buttons, so a refusal is
// an ordinary result here and not a fault.
bool Session::click(const std::string& path) {
    return request({{"cmd", "click"}, {"target", path}}).value("ok", false);
}

void Session::frames(int n) {
    for (int i = 0; i < n; ++i)
        host_.frame();
}

// With no controller in the active scene the phase counts as Loading. A result of Play therefore
// also means that FindModeController finds one.
ModeGameState Session::phase() {
    const Quorrel::ModeControllerBase* c = Quorrel::FindModeController(host_.engine().scenes().active());
    return c ? c->Phase() : ModeGameState::Loading;
}

// Counts anything in the two popup layers, including the loading popup that topPopup leaves out,
// so no move is made under it.
bool Session::popupsOpen() const {
    return !CanvasManager::OpenedInLayer(eUILayer::Popup).empty() ||
           !CanvasManager::OpenedInLayer(eUILayer::AlwaysOnTop).empty();
}

// Stays the same between looks at one popup, so a player waiting for a slow button does not change
// sides. After four accepted clicks that left the popup open it returns the opposite, and keeps
// doing so until another popup comes up or the screens clear.
bool Session::choose(const std::string& popup, float chance) {
    if (popup != decidedFor_) {
        decidedFor_ = popup;
        choice_ = random_.value() < chance;
        tries_ = 0;
    }
    // A choice the game keeps refusing (no ad to show, say) gives way to the other.
    return tries_ < kTriesBeforeOther ? choice_ : !choice_;
}

// Tries the paths in order and stops at the first accepted click, so the preferred button goes
// first. With none accepted, tries_ stays as it was.
bool Session::clickFirst(std::initializer_list<const char*> paths) {
    for (const char* p : paths)
        if (click(p)) {
            ++tries_;
            return true;
        }
    return false;
}

// The roll is made anew at each look, unlike a popup's choice, so an action that was refused can
// be followed by a different one.
Session::Screens Session::handleAd(const eng::Json& ads) {
    ShellCounts& c = tally_.shell;
    const bool rewarded = ads.value("kind", eng::Json()) == "rewarded";
    const float roll = random_.value();
    const char* action = "close";
    if (rewarded ? roll < kWatchRewarded : roll < kWatchInterstitial)
        action = "watch";
    else if (!rewarded && !adTapped_ && roll > 1 - kTapInterstitial)
        action = "click";
    // Refused actions are not counted; a frame passes so that the ad can move on before the next
    // look.
    if (!request({{"cmd", "ad"}, {"action", action}}).value("ok", false)) {
        frames(1);
        return Screens::Busy;
    }
    if (action == std::string_view("watch")) ++c.adsWatched;
    if (action == std::string_view("close")) ++c.adsClosed;
    if (action == std::string_view("click")) {
        ++c.adsClicked;
        // One tap per ad: until a look finds no full-screen ad, later rolls above 0.9 close it
        // instead.
        adTapped_ = true;
    }
    return Screens::Busy;
}

// A full-screen ad is handled before any popup, since it covers them. Clear means neither was
// found in the state passed in; after Busy that state is stale and the caller must ask for a new
// one.
Session::Screens Session::handleScreens(const eng::Json& state) {
    const eng::Json ads = state.value("ads", eng::Json::object());
    if (ads.value("fullScreen", false)) return handleAd(ads);
    adTapped_ = false;
    const std::string top = topPopup(state);
    if (top.empty()) {
        // Forgetting the popup makes its next opening draw a new choice, even if it is the same
        // popup again.
        decidedFor_.clear();
        return Screens::Clear;
    }
    ShellCounts& c = tally_.shell;
    bool acted = false;
    if (top == GlobalInfo::FailPopup) {
        // Set at each look, before any button is tried, so the loss is known even if the popup
        // closes by itself.
        result_ = Seen::Loss;
        // A revive that was chosen but cannot be clicked falls through to the declining buttons in
        // the same look.
        acted = (choose(top, kReviveChance) && clickFirst({"FailPopup/reviveButton"})) ||
                clickFirst({"FailPopup/noThanksButton", "FailPopup/tapToContinue"});
    } else if (top == GlobalInfo::CompletePopup) {
        result_ = Seen::Win;
        // No fall-through here: if the chosen side has no button yet, the look ends without a
        // click and the same side is tried again later.
        if (choose(top, kClaimChance)) {
            if ((acted = clickFirst({"CompletePopup/buttonClaim", "CompletePopup/buttonClaimMedal"})))
                ++c.claims;
        } else if ((acted = clickFirst({"CompletePopup/NoThanksButton", "CompletePopup/buttonOk"}))) {
            ++c.declines;
        }
    } else if (top == GlobalInfo::NewOutfitPopup) {
        if (choose(top, kGiftChance)) {
            if ((acted = clickFirst({"NewOutfitPopup/buttonGetIt"}))) ++c.giftsTaken;
        } else if ((acted = clickFirst({"NewOutfitPopup/buttonNoThank", "NewOutfitPopup/closeButton",
                                        "NewOutfitPopup/buttonClose"}))) {
            ++c.giftsDeclined;
        }
    } else if (top == GlobalInfo::RatePopup) {
        if (choose(top, kRateChance)) {
            if ((acted = clickFirst({"RatePopup/buttonOk"}))) ++c.ratesOk;
        } else if ((acted = clickFirst({"RatePopup/buttonClose"}))) {
            ++c.ratesClosed;
        }
    } else if (top == GlobalInfo::PausePopup) {
        // Reached when the resume click in pause did not close the menu.
        acted = clickFirst({"PausePopup/buttonResume"});
    } else {
        // The offers between levels (remove ads, a mode unlocked or locked, no network):
        // a player mostly closes them, and plays a new mode offered.
        const std::string play = top + "/buttonPlay", tryAgain = top + "/buttonTryAgain";
        // Order decides: playing and retrying come before closing, so a popup with both kinds of
        // button is accepted.
        const std::string close = top + "/closeButton", close2 = top + "/buttonClose";
        if ((acted = clickFirst({play.c_str(), tryAgain.c_str(), close.c_str(), close2.c_str()})))
            ++c.otherPopups;
    }
    // A button that has not shown yet (a decline comes after a delay): look again soon.
    if (!acted) frames(10);
    return Screens::Busy;
}

// Clears whatever lies over the game, selects the mode if needed and waits until play can be
// started. False after a refused selection or when the time runs out, with the fault recorded in
// both cases.
bool Session::toReady(const Quorrel::kit::ModeEntry& entry) {
    const double end = now() + kMostSetUpSeconds;
    bool selected = false;
    while (now() < end) {
        const eng::Json state = request({{"cmd", "state"}});
        if (handleScreens(state) == Screens::Busy) continue;
        const bool onIt = state.value("activeScene", std::string()) == entry.scene;
        // Scene and phase can already look right while the loading popup is still up, so loading
        // is checked separately.
        const bool loading =
            !Quorrel::GameManager::isLoad || CanvasManager::IsSpecificUIShown(GlobalInfo::LoadingPopup);
        if (onIt && !loading && phase() == ModeGameState::Ready && menuShown(state, GlobalInfo::GamePlayMenu))
            return true;
        // Chosen on the home menu's button (or over the level the game offers next).
        if (!selected && Quorrel::GameManager::isLoad && (!onIt || menuShown(state, GlobalInfo::HomeMenu))) {
            // Skipped when the game already stands on this scene without the home menu; then there
            // is nothing to select and the loop just waits for Ready.
            const eng::Json answer = request({{"cmd", "select"}, {"mode", ::ToString(entry.mode)}});
            if (!answer.value("ok", false)) {
                tally_.fault("select " + entry.scene + ": " +
                             answer.value("error", std::string("no answer")));
                return false;
            }
            // Selected once per level, so the looks that follow while the scene loads do not
            // select it again.
            selected = true;
        }
        frames(5);
    }
    tally_.fault(
        fmt::format("{} was not ready to play {} s after it was chosen", entry.scene, kMostSetUpSeconds));
    return false;
}

// False also when the pause button could not be clicked; play then carries on.
bool Session::pause() {
    ++tally_.shell.pauses;
    if (!click("GamePlayMenu/buttonPause")) return false;
    frames(1);
    // If going home is drawn but its button is refused, the player resumes instead.
    if (random_.value() < kHomeFromPause && click("PausePopup/buttonHome")) return true;
    ++tally_.shell.resumes;
    click("PausePopup/buttonResume");
    return false;
}

// A level is tallied only when it ends by a result or by going home; the early returns leave just
// a fault.
bool Session::playLevel(const Quorrel::kit::ModeEntry& entry, const std::string& name, uint64_t seed) {
    if (!toReady(entry)) return false;
    if (!click("GamePlayMenu/buttonTapToPlay")) {
        tally_.fault(entry.scene + ": tap to play did not start the level");
        return false;
    }
    const auto player = entry.randomPlayer(seed);
    const double start = now();
    // Drawn once: about one level in ten gets a moment 0.5 to 15 s after the start, the others
    // infinity, which is never reached. A level that is over sooner goes unpaused.
    double pauseAt = random_.value() < kPauseChance ? start + random_.range(0.5f, 15.0f)
                                                    : std::numeric_limits<double>::infinity();
    // Reset after toReady, whose handleScreens calls may have noted the result popup of an earlier
    // level.
    result_ = Seen::None;
    revives_ = 0;
    decidedFor_.clear();
    bool wentHome = false;
    eng::Json mode;
    while (true) {
        // Measured from tap to play, so time spent on ads, revives and result popups counts
        // towards the limit.
        if (now() - start > kMostLevelSeconds) {
            // What the game showed, to find out why.
            mode = eng::Json::object();
            if (auto* c = Quorrel::FindModeController(host_.engine().scenes().active())) c->ReportState(mode);
            tally_.fault(fmt::format("{} did not end in {} s of play; the mode: {}; the screens: {}",
                                     entry.scene, kMostLevelSeconds, mode.dump(),
                                     request({{"cmd", "state"}}).dump()));
            return false;
        }
        if (phase() == ModeGameState::Play && !popupsOpen()) {
            if (result_ == Seen::Loss) { // back in play after a loss: revived
                ++revives_;
                result_ = Seen::None;
            }
            if (now() >= pauseAt) {
                // Cleared before pausing, so a level is paused at most once even if the pause
                // fails.
                pauseAt = std::numeric_limits<double>::infinity();
                for (const eng::Json& up : player->LetGo())
                    request(up);
                if ((wentHome = pause())) break;
                continue;
            }
            mode = eng::Json::object();
            // No null check needed: phase returned Play just above, which takes a controller.
            Quorrel::FindModeController(host_.engine().scenes().active())->ReportState(mode);
            const Quorrel::kit::RandomPlayer::Move move = player->Next(mode);
            for (const eng::Json& r : move.requests)
                request(r);
            frames(move.frames);
            continue;
        }
        // Play is covered or over, so the player's LetGo requests are sent before the screens are
        // touched, as they are before a pause.
        for (const eng::Json& up : player->LetGo())
            request(up);
        const eng::Json state = request({{"cmd", "state"}});
        if (handleScreens(state) == Screens::Busy) continue;
        // The result settled: the next level set up (or the same one again after a loss).
        const bool loading = CanvasManager::IsSpecificUIShown(GlobalInfo::LoadingPopup) != nullptr;
        // A settled screen is not enough. After a revive result_ may still be Loss while the phase
        // is neither Ready nor home, and the loop then goes on to the Play branch, which clears
        // it.
        if (result_ != Seen::None && !loading &&
            (phase() == ModeGameState::Ready || menuShown(state, GlobalInfo::HomeMenu)))
            break;
        frames(5);
    }
    // Without going home the loop ends only with a result noted, so anything that is not a win
    // here is a loss.
    const Result result = wentHome ? Result::Home : result_ == Seen::Win ? Result::Win : Result::Loss;
    tally_.level(name, result, now() - start, revives_);
    return true;
}

} // namespace soak

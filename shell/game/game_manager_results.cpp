// GameManager: settling a win or a loss, claiming the reward, restarting and going home.
#include <algorithm>
#include <limits>

#include "data/remote/game_remote_config.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "framework/ui/canvas_manager.h"
#include "shell/game/game_ads.h"
#include "shell/game/game_consts.h"
#include "shell/game/game_manager.h"
#include "shell/game/game_tracking.h"
#include "shell/game/global_info.h"
#include "shell/game/screen_hooks.h"
#include "shell/game/sound_hooks.h"

namespace Quorrel {

using Orvane::UI::CanvasManager;
using Orvane::UI::InitParams;

namespace {

constexpr float kCloseAfterClaimEffect = 5; // seconds the popup's coin effect plays after a claim

bool isShown(const char* identifier) {
    return CanvasManager::IsSpecificUIShown(identifier) != nullptr;
}

// Totals never wrap around, however many rewards are added.
int32_t addSaturating(int32_t total, int64_t add) {
    // The sum is made in 64 bits and only then cut to range: 2147483000 + 1000 gives 2147484000,
    // which is stored as 2147483647 instead of turning negative.
    const int64_t sum = static_cast<int64_t>(total) + add;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

// A mode without a record counts as having no wins.
int32_t GameManager::CurrentModeWins() const {
    const GamePlayUnlock* u = userData.GetMode(currentMode);
    return u ? u->countWin : 0;
}

bool GameManager::CanCollectBadge() const {
    return userData.countWin() < GlobalInfo::MaxCountWin;
}

// Settles a win in a fixed order: screens in the way are closed, the win is recorded, and only
// then is the reward chosen and shown, so the popup gets the count as it stands after the win.
void GameManager::LevelCompleted(bool canRevive) {
    HideInGameCanvas();
    // A result that lands while the game is paused ends the pause: its popup plays time on.
    CanvasManager::Pop(GlobalInfo::PausePopup);
    if (isShown(GlobalInfo::GamePlayMenu)) CanvasManager::Pop(GlobalInfo::GamePlayMenu);
    // The first result and the mode's win are stored together.
    userData.Change([&] {
        userData.setFirstTimePlayingGame(false);
        // Tracked before WinMode runs, so the stage reported is the number of wins before this
        // one. The revive mark is the opposite of canRevive: an attempt that can no longer be
        // revived is reported as "yes".
        GameTracking::TrackEnd(currentMode, CurrentModeWins(), "win", !canRevive);
        userData.WinMode(currentMode);
        ScreenFlags::homeMenuNeedUpdate = true;
        userData.Save();
    });

    const int r = eng::Random::global().range(0, 100);
    InitParams params;
    // A roll of 50 or more gives cash. Below 50 it gives a medal, unless the win total has reached
    // MaxCountWin or NoMenu is set, in which case it is cash again.
    if (r >= 50 || !CanCollectBadge() || GameRemoteConfig::NoMenu) {
        ++countCashReward;
        // The counter has already gone up, so the first two cash rewards use the normal multiplier
        // and the third onwards the high one, until a claimed cash reward sets it back to 0.
        const int32_t multiply =
            countCashReward <= 2 ? GameConsts::REWARD_MULTIPLY : GameConsts::REWARD_HIGH_MULTIPLY;
        // Passed by position: wins, base amount, multiplier, and whether the reward is a medal.
        // Both branches must keep this order.
        params = {CurrentModeWins(), GameConsts::MONEY_REWARD, multiply, false};
    } else {
        params = {CurrentModeWins(), GameConsts::MEDAL_REWARD, GameConsts::REWARD_MEDAL_MULTIPLY, true};
    }
    CanvasManager::Push(GlobalInfo::CompletePopup, params);

    const int32_t rows = static_cast<int32_t>(GlobalInfo::GamePlayConfigs.Items.size());
    // Keeps the saved position on the last row at most: with 8 rows, a saved 9 becomes 7. An empty
    // table leaves it alone.
    if (rows > 0) userData.setCurlevelId(std::min(userData.curlevelId(), rows - 1));
    SoundHooks::Get().StopClockSFX(true); // a result fades the clock out
    SoundHooks::Get().StopTimeCountdownSFX();
}

void GameManager::LevelFailed(bool canRevive) {
    userData.setFirstTimePlayingGame(false);
    HideInGameCanvas();
    // A result that lands while the game is paused ends the pause: its popup plays time on.
    CanvasManager::Pop(GlobalInfo::PausePopup);
    if (isShown(GlobalInfo::GamePlayMenu)) CanvasManager::Pop(GlobalInfo::GamePlayMenu);
    // A second failure while the popup is open does not stack another one, and the open popup
    // keeps the canRevive it was given.
    if (!isShown(GlobalInfo::FailPopup))
        CanvasManager::Push(GlobalInfo::FailPopup, {CurrentModeWins(), canRevive});
    SoundHooks::Get().StopClockSFX(true); // a result fades the clock out
    // Paused here, where a win stops it outright, so the countdown sound can still be taken up
    // again.
    SoundHooks::Get().PauseTimeCountdownSFX();
}

// Pays out once the rewarded ad reports back. An ad that was not earned changes nothing and leaves
// the popup open. The manager is looked up again through the Ref because it may be gone by then.
void GameManager::OnClickButtonClaim(int32_t reward, int32_t multiply, std::function<void()> claimSuccess) {
    eng::Ref<GameManager> self(this);
    GameAds::ShowRewardAds(
        [self, reward, multiply, claimSuccess](bool earned) {
            GameManager* gm = self.get();
            if (!earned || !gm) return;
            if (claimSuccess) claimSuccess();
            // A reward of 0 stands for one badge instead of money.
            if (reward != 0) {
                countCashReward = 0;
                // One factor is widened before multiplying, so the product cannot overflow before
                // addSaturating limits the total.
                gm->userData.setMoney(addSaturating(gm->userData.money(), int64_t{reward} * multiply));
            } else {
                gm->userData.setCountWin(addSaturating(gm->userData.countWin(), 1));
                ScreenFlags::homeMenuNeedUpdate = true;
            }
            // With a claimSuccess callback the popup stays five seconds for its effect; without
            // one the wait is 0. Either way the next level follows from the routine.
            gm->startRoutine(gm->RoutineCloseLevelCompletedPopup(claimSuccess ? kCloseAfterClaimEffect : 0));
        },
        "win", "coin");
}

eng::Routine GameManager::RoutineCloseLevelCompletedPopup(float seconds) {
    co_await eng::wait::seconds(seconds);
    // The popup may have been closed during the wait. The next level starts regardless.
    if (isShown(GlobalInfo::CompletePopup)) CanvasManager::Pop(GlobalInfo::CompletePopup);
    NextLevel();
}

// Same ad flow as OnClickButtonClaim, but the reward goes to the win total and the popup closes at
// once, with no effect to wait for.
void GameManager::OnClickButtonClaimMedal(int32_t reward, int32_t multiply) {
    eng::Ref<GameManager> self(this);
    GameAds::ShowRewardAds(
        [self, reward, multiply](bool earned) {
            GameManager* gm = self.get();
            if (!earned || !gm) return;
            if (isShown(GlobalInfo::CompletePopup)) CanvasManager::Pop(GlobalInfo::CompletePopup);
            if (reward != 0) {
                gm->userData.setCountWin(addSaturating(gm->userData.countWin(), int64_t{reward} * multiply));
            } else {
                gm->userData.setCountWin(addSaturating(gm->userData.countWin(), 1));
                ScreenFlags::homeMenuNeedUpdate = true;
            }
            gm->NextLevel();
        },
        "win", "coin");
}

// Declining the rewarded ad pays the base amount without a multiplier, after an interstitial.
void GameManager::OnClickButtonNoThanksUICompleted(int32_t reward) {
    eng::Ref<GameManager> self(this);
    GameAds::ShowInterstitialAds(
        [self, reward] {
            GameManager* gm = self.get();
            if (!gm) return;
            gm->userData.setMoney(addSaturating(gm->userData.money(), reward));
            gm->NextLevel();
            ScreenFlags::homeMenuNeedUpdate = true;
        },
        "win");
}

void GameManager::OnClickButtonNoThanksMedalUICompleted(int32_t reward) {
    eng::Ref<GameManager> self(this);
    GameAds::ShowInterstitialAds(
        [self, reward] {
            GameManager* gm = self.get();
            if (!gm) return;
            gm->userData.setCountWin(addSaturating(gm->userData.countWin(), reward));
            gm->NextLevel();
            ScreenFlags::homeMenuNeedUpdate = true;
        },
        "win");
}

// Unlocks one outfit per call, the first still locked in list order. The callback goes to the
// popup, or runs at once when nothing is left to unlock, so the caller must not count on it being
// delayed.
void GameManager::ShowUnlockNextOutfit(std::function<void()> callback) {
    for (OutfitUnlock& o : userData.outfitUnlocks) {
        if (o.isUnlocked) continue;
        ScreenFlags::skinPopupIsNeedUpdate = true;
        o.isUnlocked = true;
        userData.Save(); // with the gift counter when the caller changes both at once
        CanvasManager::Push(GlobalInfo::NewOutfitPopup, {o.outfitId, callback});
        return;
    }
    if (callback) callback();
}

void GameManager::OnClickButtonRestartGame() {
    eng::Ref<GameManager> self(this);
    GameAds::ShowInterstitialAds(
        [self] {
            GameManager* gm = self.get();
            if (!gm) return;
            // A default only: the loads below call CheckShowMenu, which replaces it unless
            // BackToMain has a value that keeps the previous choice.
            showListGame = true;
            SoundHooks::Get().StopTimeCountdownSFX();
            SoundHooks::Get().ResetMusic();
            if (!GameRemoteConfig::NoMenu && GameRemoteConfig::BackToMain != 0) {
                gm->LoadLevel();
            } else {
                showListGame = false;
                gm->LoadRandomLevelUnlocked();
            }
        },
        "lose");
}

void GameManager::GoHome() {
    eng::Ref<GameManager> self(this);
    GameAds::ShowInterstitialAds(
        [self] {
            GameManager* gm = self.get();
            if (!gm) return;
            // Undoes PauseGame before loading, since going home from a paused game would otherwise
            // leave time at 0.
            gm->engine().time().timeScale = 1;
            SoundHooks::Get().UnpauseAll();
            onClickButtonRestartGame.invoke();
            gm->LoadLevel();
            // Set after LoadLevel because its CheckShowMenu may have turned the menu off. The flag
            // is read when loading finishes, so the menu still opens.
            showListGame = true;
        },
        "win");
}

void GameManager::OnClickButtonPause() {
    PauseGame();
    CanvasManager::Push(GlobalInfo::PausePopup);
}

void GameManager::PauseGame() {
    SoundHooks::Get().PauseAll();
    engine().time().timeScale = 0;
}

void GameManager::ResumeGame() {
    SoundHooks::Get().UnpauseAll();
    engine().time().timeScale = 1;
}

// Called at the end of each load. Counts of 1, 2 and 3 pass quietly; the fourth exceeds 3, resets
// the counter and shows the offer. Loads with interstitials off or ads removed are not counted.
void GameManager::CheckAdsRemove() {
    if (!GameRemoteConfig::UseInterAds || GameAds::AdsRemoved()) return;
    ++_countShowRemoveAds;
    if (_countShowRemoveAds > 3) {
        _countShowRemoveAds = 0;
        CanvasManager::Push(GlobalInfo::RemoveAdsPopup);
    }
}

} // namespace Quorrel

// Settings, pause, the remove-ads offer and the no-connection notice in whole runs.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/prefs.h"
#include "framework/core/call_record.h"
#include "framework/iap/iap_manager.h"
#include "platform/haptics/vibration.h"
#include "shell/game/game_ads.h"
#include "shell/game/global_info.h"
#include "shell/sound/audio_manager.h"
#include "shell/support/shell_run.h"
#include "ui/screens/home_menu.h"
#include "ui/screens/no_internet_popup.h"
#include "ui/screens/pause_popup.h"
#include "ui/screens/remove_ads_popup.h"
#include "ui/screens/setting_popup.h"

using Orvane::UI::CanvasManager;
using Quorrel::GlobalInfo;
using testing_support::ShellRun;
using testing_support::ShellRunDef;

namespace {

// Reads the live mixer's MusicVol parameter. A mixer without it gives 99, which matches neither
// the 0 of music on nor the -80 of music off, so a missing parameter fails the checks instead of
// passing for one of them.
float musicVolume() {
    return Quorrel::AudioManager::Find()->audioMixer()->getFloat("MusicVol").value_or(99);
}

} // namespace

// Two runs share one data directory. The inner block destroys the first before the second starts,
// so the second has to read the switch back from storage.
TEST(SettingPopup, MusicOffReachesTheMixerSurvivesARestartAndShowsOffOnReopening) {
    std::string dataDir;
    {
        ShellRun run("settings-music", {.prefsInts = {{"no_menu", 0}}});
        ASSERT_TRUE(run.untilReady());
        dataDir = run.dataDir();
        CanvasManager::Push(GlobalInfo::SettingPopup);
        auto* settings = run.screen<Quorrel::SettingPopup>(GlobalInfo::SettingPopup);
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(settings->toggles.toggleMusic->isOn());
        EXPECT_EQ(musicVolume(), 0.0f);
        ASSERT_EQ(run.click("SettingPopup/toggleMusic"), "");
        EXPECT_EQ(musicVolume(), -80.0f);
        EXPECT_FALSE(run.gm().userData.musicTrack());
        EXPECT_TRUE(run.gm().userData.sfxTrack());
        ASSERT_EQ(run.click("SettingPopup/buttonClose"), "");
        EXPECT_FALSE(run.shown(GlobalInfo::SettingPopup));
    }
    ShellRun again("settings-music-again", {.prefsInts = {{"no_menu", 0}}, .dataDir = dataDir});
    ASSERT_TRUE(again.untilReady());
    EXPECT_FALSE(again.gm().userData.musicTrack());
    // Checked before the popup is pushed: starting up has to apply the stored setting to the
    // mixer, without the popup's help.
    EXPECT_EQ(musicVolume(), -80.0f);
    CanvasManager::Push(GlobalInfo::SettingPopup);
    auto* settings = again.screen<Quorrel::SettingPopup>(GlobalInfo::SettingPopup);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->toggles.toggleMusic->isOn());
    EXPECT_TRUE(settings->toggles.toggleSfx->isOn());
}

TEST(SettingPopup, VibrationDrivesTheHapticFlagAndBuzzesWhenTurnedOn) {
    ShellRun run("settings-vibration");
    ASSERT_TRUE(run.untilReady());
    CanvasManager::Push(GlobalInfo::SettingPopup);
    // The count is a running total, so the checks compare it with this mark. It is taken after the
    // popup opens, and a buzz from the opening would not be counted.
    const int64_t buzzes = platform::Vibration::Count();
    ASSERT_EQ(run.click("SettingPopup/toggleVibration"), "");
    EXPECT_FALSE(run.gm().userData.haptic());
    // Turning it off is silent; turning it back on below adds exactly one buzz.
    EXPECT_EQ(platform::Vibration::Count(), buzzes);
    ASSERT_EQ(run.click("SettingPopup/toggleVibration"), "");
    EXPECT_TRUE(run.gm().userData.haptic());
    EXPECT_EQ(platform::Vibration::Count(), buzzes + 1);
}

TEST(PausePopup, PauseFreezesTimeAndSoundAndResumeRestoresBoth) {
    ShellRun run("pause-resume");
    run.play();
    ASSERT_EQ(run.click("GamePlayMenu/buttonPause"), "");
    ASSERT_TRUE(run.shown(GlobalInfo::PausePopup));
    EXPECT_EQ(run.engine().time().timeScale, 0.0f);
    EXPECT_TRUE(Quorrel::AudioManager::Find()->IsAllPaused());
    // Frames still run during a pause, but at time scale 0 they take nothing off the clock, so the
    // two readings can be compared for exact equality.
    const float clock = run.mode()->timeLeft;
    run.frames(30);
    EXPECT_EQ(run.mode()->timeLeft, clock);
    // The switches work over a paused game too.
    ASSERT_EQ(run.click("PausePopup/toggleSfx"), "");
    EXPECT_FALSE(run.gm().userData.sfxTrack());
    ASSERT_EQ(run.click("PausePopup/buttonResume"), "");
    EXPECT_FALSE(run.shown(GlobalInfo::PausePopup));
    EXPECT_EQ(run.engine().time().timeScale, 1.0f);
    EXPECT_FALSE(Quorrel::AudioManager::Find()->IsAllPaused());
    run.frames(30);
    // timeLeft counts down, so less than the reading from the pause means the clock runs again.
    EXPECT_LT(run.mode()->timeLeft, clock);
    // Close resumes as well.
    ASSERT_EQ(run.click("GamePlayMenu/buttonPause"), "");
    ASSERT_EQ(run.click("PausePopup/buttonClose"), "");
    EXPECT_EQ(run.engine().time().timeScale, 1.0f);
}

// The level ends while paused (a result that was already on its way): the result ends the
// pause, and the revive plays on, frozen neither behind the result nor after it.
TEST(PausePopup, AResultWhilePausedEndsThePause) {
    ShellRun run("pause-revive");
    run.play();
    ASSERT_EQ(run.click("GamePlayMenu/buttonPause"), "");
    // The mode is told to lose directly, at time scale 0, so the result arrives in the middle of
    // the pause.
    run.mode()->Lose();
    ASSERT_TRUE(run.shown(GlobalInfo::FailPopup));
    EXPECT_FALSE(run.shown(GlobalInfo::PausePopup));
    EXPECT_EQ(run.engine().time().timeScale, 1.0f);
    ASSERT_EQ(run.click("FailPopup/reviveButton"), "");
    ASSERT_TRUE(run.until([&] { return !run.shown(GlobalInfo::FailPopup); }, 5));
    EXPECT_FALSE(run.shown(GlobalInfo::PausePopup));
    EXPECT_EQ(run.engine().time().timeScale, 1.0f);
    EXPECT_FALSE(Quorrel::AudioManager::Find()->IsAllPaused());
    // Read after the revive, so time that the revive itself might add can't upset the comparison.
    const float clock = run.mode()->timeLeft;
    run.frames(30);
    EXPECT_LT(run.mode()->timeLeft, clock);
}

TEST(PausePopup, HomeShowsAnInterstitialAndReturnsToTheModeList) {
    ShellRun run("pause-home", {.prefsInts = {{"no_menu", 0}}});
    run.play();
    ASSERT_EQ(run.click("GamePlayMenu/buttonPause"), "");
    // The call record is global and may hold entries from before. Taking the next sequence number
    // ahead of the click limits the search below to calls made from here on.
    const uint64_t since = Orvane::CallRecord::global().nextSeq();
    ASSERT_EQ(run.click("PausePopup/buttonHome"), "");
    bool interstitial = false;
    // The interstitial on the way home from a pause is recorded with the location "win", so the
    // match has to use that word.
    for (const auto& c : Orvane::CallRecord::global().since(since))
        if (c.name == "ShowInterstitial" && c.params["location"] == "win") interstitial = true;
    EXPECT_TRUE(interstitial);
    // The way home continues once the interstitial closes.
    if (run.request({{"cmd", "state"}})["ads"]["fullScreen"] == true) {
        ASSERT_EQ(run.request({{"cmd", "ad"}, {"action", "close"}})["ok"], true);
    }
    EXPECT_FALSE(run.shown(GlobalInfo::PausePopup));
    EXPECT_EQ(run.engine().time().timeScale, 1.0f);
    // The home menu being shown is not enough: the wait also lasts until the loading popup has
    // gone.
    ASSERT_TRUE(run.until(
        [&] { return run.shown(GlobalInfo::HomeMenu) && !run.shown(GlobalInfo::LoadingPopup); }, 10));
    EXPECT_FALSE(run.shown(GlobalInfo::GamePlayMenu));
}

// One offer goes through two purchases: a cancelled one that has to leave the offer up and the ads
// on, then a completed one that closes it and removes them.
TEST(RemoveAdsPopup, ShowsTheStorePriceAndClosesOnlyWhenBought) {
    ShellRun run("remove-ads");
    ASSERT_TRUE(run.untilReady());
    CanvasManager::Push(GlobalInfo::RemoveAdsPopup);
    auto* offer = run.screen<Quorrel::RemoveAdsPopup>(GlobalInfo::RemoveAdsPopup);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->PriceText->text, "$2.99");
    run.frames(1); // the other store's picture goes at the end of the frame it was made in
    EXPECT_FALSE(offer->IosImage);
    EXPECT_TRUE(offer->AndroidImage->activeSelf());
    ASSERT_EQ(run.click("RemoveAdsPopup/buttonRemoveAds"), "");
    ASSERT_EQ(run.click("*/buttonCancel"), "");
    ASSERT_TRUE(Orvane::IAP::IAPManager::Find()->WaitForStoreAnswers(std::chrono::seconds(30)));
    // The answer takes effect on the main thread, so without these frames the checks would pass
    // before the cancellation had been handled.
    run.frames(2);
    EXPECT_TRUE(run.shown(GlobalInfo::RemoveAdsPopup));
    EXPECT_FALSE(GameAds::AdsRemoved());
    ASSERT_EQ(run.click("RemoveAdsPopup/buttonRemoveAds"), "");
    ASSERT_EQ(run.click("*/buttonBuy"), "");
    // The store answers from its own thread: wait on its answer, then for the frames that
    // bring it to the main thread.
    ASSERT_TRUE(Orvane::IAP::IAPManager::Find()->WaitForStoreAnswers(std::chrono::seconds(30)));
    EXPECT_TRUE(run.until([&] { return !run.shown(GlobalInfo::RemoveAdsPopup); }, 1));
    EXPECT_TRUE(GameAds::AdsRemoved());
    // The removal must also be in the preferences, not just in memory.
    EXPECT_EQ(run.host().prefs().getInt("remove_ads_feature"), 1);
    bool bought = false;
    for (const auto& c : Orvane::CallRecord::global().since(0))
        if (c.name == "PurchaseItem" && c.params["package"] == "removeads" &&
            c.params["location"] == "mainmenu")
            bought = true;
    EXPECT_TRUE(bought);
}

TEST(NoInternetPopup, ItsButtonAsksTheShellToCloseIt) {
    ShellRun run("no-internet");
    ASSERT_TRUE(run.untilReady());
    CanvasManager::Push(GlobalInfo::NoInternetPopup);
    // The flag is static, so it can be read without a pointer to the popup; it has to follow the
    // popup both up and down.
    EXPECT_TRUE(Quorrel::NoInternetPopup::isShow);
    ASSERT_EQ(run.click("NoInternetPopup/buttonTryAgain"), "");
    EXPECT_FALSE(run.shown(GlobalInfo::NoInternetPopup));
    EXPECT_FALSE(Quorrel::NoInternetPopup::isShow);
}

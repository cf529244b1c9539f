// The game manager's sound calls reach the music manager in a whole headless run.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "shell/game/global_info.h"
#include "shell/sound/audio_manager.h"
#include "shell/sound/sound_controller.h"
#include "shell/support/fixture_mode.h"
#include "shell/support/shell_run.h"

using Quorrel::AudioManager;
using Quorrel::GlobalInfo;
using testing_support::ShellRun;

namespace {

// Gives 99 when the mixer has no such parameter. The tests compare with 0 and -80, so a missing
// name fails the comparison instead of reading an empty optional. A run must already be up, since
// the manager and its mixer are used without a check.
float param(const char* name) {
    return AudioManager::Find()->audioMixer()->getFloat(name).value_or(99);
}

TEST(ShellSound, StartUpPlaysTheMusicAndTheSettingsReachTheMixer) {
    ShellRun run("sound-settings");
    ASSERT_TRUE(run.untilReady());
    AudioManager* m = AudioManager::Find();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->userData, &run.gm().userData);
    EXPECT_TRUE(m->mainMusicAudioSource->isPlaying());
    ASSERT_NE(m->mainMusicAudioSource->clip, nullptr);
    EXPECT_EQ(m->mainMusicAudioSource->clip->name(), "music_loop");
    EXPECT_NE(Quorrel::SoundController::Find(), nullptr);
    EXPECT_EQ(param("MusicVol"), 0.0f);

    // Goes through the game manager, so one call has to change both the stored record and the
    // mixer.
    run.gm().SetMusic(false);
    run.gm().SetSFX(false);
    EXPECT_EQ(param("MusicVol"), -80.0f);
    EXPECT_EQ(param("SFXVol"), -80.0f);
    EXPECT_FALSE(run.gm().userData.musicTrack());
    run.gm().SetMusic(true);
    EXPECT_EQ(param("MusicVol"), 0.0f);
    // Turning the music back on must leave the effects off: the two parameters move separately.
    EXPECT_EQ(param("SFXVol"), -80.0f);
}

TEST(ShellSound, PauseAndTheTutorialFreezeHoldEverySound) {
    ShellRun run("sound-pause");
    run.play();
    AudioManager* m = AudioManager::Find();
    ASSERT_NE(m, nullptr);
    run.gm().OnClickButtonPause();
    EXPECT_TRUE(m->IsAllPaused());
    const float at = m->mainMusicAudioSource->time();
    // Thirty frames are half a second at 60 per second, which is also how far the music must move
    // after the resume below.
    run.frames(30);
    EXPECT_EQ(m->mainMusicAudioSource->time(), at);
    run.gm().ResumeGame();
    EXPECT_FALSE(m->IsAllPaused());
    run.frames(30);
    EXPECT_NEAR(m->mainMusicAudioSource->time(), at + 0.5f, 0.05f);

    run.gm().StartTutorial();
    EXPECT_TRUE(m->IsAllPaused());
    run.gm().FinishTutorial();
    EXPECT_FALSE(m->IsAllPaused());
}

TEST(ShellSound, TheFixtureModesClockStartsTheCountdownInStep) {
    // Set before the run is made, because the mode copies the limit into its timer when an attempt
    // is set up. Fourteen seconds begin above the countdown's lead, so the silent stretch is
    // tested too.
    FixtureMode::Options::timeLimit = 14;
    ShellRun run("sound-countdown");
    run.play();
    AudioManager* m = AudioManager::Find();
    ASSERT_NE(m, nullptr);
    auto* mode = run.mode();
    ASSERT_TRUE(run.until([&] { return mode->timeLeft < 13; }, 5));
    EXPECT_FALSE(m->timeCountdownAudioSource->isPlaying());
    ASSERT_TRUE(run.until([&] { return mode->timeLeft < 12; }, 5));
    EXPECT_TRUE(m->timeCountdownAudioSource->isPlaying());
    // With 11.99 s left and a lead of 12.3 s, the clip should be about 0.31 s in.
    EXPECT_NEAR(m->timeCountdownAudioSource->time(), Quorrel::kCountdownLead - mode->timeLeft, 0.05f);
    // A loss pauses it where it is.
    mode->Lose();
    run.frames(2);
    EXPECT_FALSE(m->timeCountdownAudioSource->isPlaying());
    // A position above zero tells a pause from a stop, which rewinds the clip.
    EXPECT_GT(m->timeCountdownAudioSource->time(), 0.0f);
    // The options are static and outlive this run, so the short limit must not stay for later
    // tests.
    FixtureMode::Options::timeLimit = 30;
}

} // namespace

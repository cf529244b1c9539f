#include "shell/sound/audio_manager.h"

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "data/record/user_data.h"
#include "sound_fixture.h"

namespace {

using namespace soundtest;

struct MusicManager : SoundFixture {
    float param(const char* name) { return *audio.mixer().getFloat(name); }
};

TEST_F(MusicManager, SettingsMoveTheMixerParametersAndSilenceWithoutStopping) {
    struct Case {
        bool music, sfx;
    };
    clock().volume = 1;
    manager->Init(); // the clock's authored volume is read again
    clock().play();
    frames(1);
    const float bothOn = rms(out());
    ASSERT_GT(bothOn, 0.1f);
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " sfx " << c.sfx);
        manager->SetMusic(c.music);
        manager->SetSFX(c.sfx);
        EXPECT_EQ(param("MusicVol"), c.music ? 0.0f : -80.0f);
        EXPECT_EQ(param("SFXVol"), c.sfx ? 0.0f : -80.0f);
        const float before = music().time();
        frames(2);
        EXPECT_TRUE(music().isPlaying());
        EXPECT_TRUE(clock().isPlaying());
        EXPECT_NEAR(music().time(), before + 2 * kFrame, 1e-3);
        if (c.music && c.sfx)
            EXPECT_NEAR(rms(out()), bothOn, 1e-3f);
        else if (c.music || c.sfx)
            EXPECT_LT(rms(out()), bothOn - 0.05f);
        else
            EXPECT_EQ(rms(out()), 0.0f);
    }
}

TEST_F(MusicManager, InitReadsThePlayersSettings) {
    UserData record;
    record.setMusicTrack(false);
    manager->userData = &record;
    manager->Init();
    EXPECT_EQ(param("MusicVol"), -80.0f);
    EXPECT_EQ(param("SFXVol"), 0.0f);
    EXPECT_FLOAT_EQ(manager->initmainMusicVolume, AudioManagerDef{}.mainMusicVolume);
    EXPECT_FLOAT_EQ(manager->initClockVolume, AudioManagerDef{}.clockVolume);
}

// One run of the game: an engine with audio, the resident sound objects and the player
// record read from store, as the game manager does at start-up.
struct GameRun {
    Engine engine;
    AudioSystem audio{engine, {.backend = AudioBackend::Null}};
    Scene* scene = nullptr;
    UserData userData;
    AudioManager* manager = nullptr;
    SoundController* controller = nullptr;

    GameRun(MemoryStore& store, const AudioClips& clips) {
        SceneRegistry::global().add("SoundRestart", 43, [](Scene&) {});
        scene = engine.scenes().loadImmediate("SoundRestart");
        if (std::optional<UserData> saved = UserData::LoadData(store, UserData::kSaveKey)) userData = *saved;
        userData.SetSaveHandler([this, &store] { userData.SaveData(store, UserData::kSaveKey); });
        manager = BuildAudioManager(*scene, {}, clips);
        manager->userData = &userData;
        controller = BuildSoundController(*scene, &store);
        manager->Init();
    }
};

TEST(SoundSettingsRestart, MusicOffAndTheSoundFlagsSurviveARestart) {
    MemoryStore store;
    const AudioClips clips = TestClips();
    {
        GameRun first(store, clips);
        EXPECT_EQ(*first.audio.mixer().getFloat("MusicVol"), 0.0f);
        // What the settings popup does through the game manager: store, then the mixer.
        first.userData.setMusicTrack(false);
        first.manager->SetMusic(false);
        SoundController::SetIsSoundOn(false);
        SoundController::SetIsVibration(false);
        EXPECT_EQ(*first.audio.mixer().getFloat("MusicVol"), -80.0f);
    }
    GameRun second(store, clips);
    EXPECT_EQ(*second.audio.mixer().getFloat("MusicVol"), -80.0f);
    EXPECT_EQ(*second.audio.mixer().getFloat("SFXVol"), 0.0f);
    EXPECT_TRUE(SoundController::IsMusicOn());
    EXPECT_FALSE(SoundController::IsSoundOn());
    EXPECT_FALSE(SoundController::IsVibration());
    EXPECT_EQ(store.getInt("IsSoundOn", -1), 0);
    EXPECT_EQ(store.getInt("IsVibration", -1), 0);
    // The music still plays, silently, and is heard again once turned on.
    second.engine.tick(kFrame);
    EXPECT_TRUE(second.manager->mainMusicAudioSource->isPlaying());
    EXPECT_EQ(rms(second.audio.nullDevice()->lastOutput()), 0.0f);
    second.manager->SetMusic(true);
    second.engine.tick(kFrame);
    EXPECT_GT(rms(second.audio.nullDevice()->lastOutput()), 0.1f);
}

TEST_F(MusicManager, TheCountdownStartsWhereTheTimeLeftPutsIt) {
    struct Case {
        float timeLeft;
        std::optional<float> startsAt; // s into the clip; none: stays silent
    };
    music().stop();
    const Case cases[] = {{20, {}},      {12.31f, {}}, {12.3f, 0.0f}, {8, 4.3f},
                          {0.5f, 11.8f}, {0, {}},      {-1, {}},      {std::nanf(""), {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        manager->StopTimeCountdownSFX();
        manager->PlayTimeCountdownSFX(c.timeLeft);
        EXPECT_EQ(countdown().isPlaying(), c.startsAt.has_value());
        if (c.startsAt) {
            EXPECT_NEAR(countdown().time(), *c.startsAt, 1e-4f);
            frames(1);
            EXPECT_NEAR(left(0) * 13, *c.startsAt, 1e-3f); // what is heard starts there
        }
    }
}

TEST_F(MusicManager, TheCountdownStaysInStepWithTheClockThroughALossAndARevive) {
    // A timed mode: its timer runs on game time and shows itself through the clock every frame.
    music().stop();
    float timeLeft = 14;
    auto playFrames = [&](int n) {
        for (int i = 0; i < n && timeLeft > 0; ++i) {
            timeLeft = std::max(timeLeft - static_cast<float>(kFrame), 0.0f);
            manager->PlayTimeCountdownSFX(timeLeft);
            frames(1);
            if (timeLeft > kCountdownLead) {
                ASSERT_FALSE(countdown().isPlaying()) << timeLeft;
            } else if (timeLeft > 0.1f) {
                // The sample heard at the end of this frame belongs to 12.3 - timeLeft.
                ASSERT_NEAR(left(799) * 13, kCountdownLead - timeLeft, 0.02f) << timeLeft;
            }
        }
    };
    playFrames(6 * 60 - 1); // to 8 s left, just under
    ASSERT_NEAR(timeLeft, 8.0f, 0.02f);

    // A loss: the countdown pauses and the timer stops with it.
    manager->PauseTimeCountdownSFX();
    const float heldAt = countdown().time();
    frames(90);
    EXPECT_FALSE(countdown().isPlaying());
    EXPECT_EQ(countdown().time(), heldAt);
    EXPECT_EQ(rms(out()), 0.0f);

    // The revive: the clock runs again (and shows itself first), then the countdown goes on
    // from where it paused (within the frame it had mixed ahead), not from its start.
    manager->PlayTimeCountdownSFX(timeLeft);
    manager->ResumeTimeCountdownSFX();
    EXPECT_NEAR(countdown().time(), heldAt, 1.5 * kFrame);
    EXPECT_TRUE(countdown().isPlaying());
    playFrames(9 * 60);
    EXPECT_EQ(timeLeft, 0.0f);

    // A win or a reload stops it; resuming then does nothing, and a clock held at zero
    // does not start it again.
    manager->StopTimeCountdownSFX();
    EXPECT_FALSE(countdown().isPlaying());
    EXPECT_EQ(countdown().time(), 0.0f);
    manager->ResumeTimeCountdownSFX();
    manager->PlayTimeCountdownSFX(0);
    frames(2);
    EXPECT_FALSE(countdown().isPlaying());
}

TEST_F(AudioFixture, TheSpokenCountdownBeepsOnTheClocksWholeSeconds) {
    AudioClips real;
    real.add(Quorrel::soundset::timeCountdown());
    AudioManager* m = BuildAudioManager(*scene, {.mainMusicClip = "", .clockClip = ""}, real);
    m->Init();
    audio.nullDevice()->setRecording(true);
    float timeLeft = 11.5f; // the mode's clock starts inside the countdown's lead
    std::vector<float> leftAtFrame;
    while (timeLeft > 7.5f) {
        timeLeft -= static_cast<float>(kFrame);
        m->PlayTimeCountdownSFX(timeLeft);
        leftAtFrame.push_back(timeLeft);
        frames(1);
    }
    // The time left at the first audible sample of each beep.
    const std::vector<float>& rec = audio.nullDevice()->recorded();
    std::vector<float> onsets;
    bool inBeep = false;
    size_t quietSince = 0;
    for (size_t i = 0; i < rec.size() / 2; ++i) {
        const bool loud = std::abs(rec[i * 2]) > 0.02f;
        if (loud && !inBeep) {
            const float frameStart = leftAtFrame[i / 800] + static_cast<float>(kFrame);
            onsets.push_back(frameStart - static_cast<float>(i % 800) / kRate);
            inBeep = true;
        }
        if (loud) quietSince = i;
        if (inBeep && i - quietSince > 4800) inBeep = false;
    }
    ASSERT_EQ(onsets.size(), 3u);
    for (size_t k = 0; k < onsets.size(); ++k)
        EXPECT_NEAR(onsets[k], 10.0f - static_cast<float>(k), 0.03f) << k;
}

TEST_F(MusicManager, ResetRestartsOnlyMusicThatHasPlayedThreeSeconds) {
    const float authored = manager->initmainMusicVolume;
    seconds(1);
    manager->ResetMusic();
    seconds(2);
    EXPECT_NEAR(music().time(), 3.0f, 0.02f); // not restarted
    EXPECT_EQ(music().volume, authored);

    seconds(2); // 5 s in
    manager->ResetMusic();
    seconds(0.25);
    EXPECT_LT(music().volume, authored);
    EXPECT_GT(music().volume, 0.0f);
    EXPECT_GT(music().time(), 5.0f); // still going while it fades out
    seconds(0.3);
    EXPECT_LT(music().time(), 0.1f); // rewound once silent
    EXPECT_TRUE(music().isPlaying());
    seconds(1);
    EXPECT_FLOAT_EQ(music().volume, authored);
    EXPECT_NEAR(music().time(), 1.05f, 0.05f);
}

TEST_F(MusicManager, PauseAndResumeTheMusic) {
    const float authored = manager->initmainMusicVolume;
    // Fading out keeps it playing silently.
    manager->PauseMusic(0.5f);
    seconds(0.25);
    EXPECT_GT(music().volume, 0.0f);
    seconds(0.3);
    EXPECT_EQ(music().volume, 0.0f);
    EXPECT_TRUE(music().isPlaying());
    manager->ResumeMusic(0.5f);
    seconds(0.55);
    EXPECT_FLOAT_EQ(music().volume, authored);

    // A fade of 0 is heard in the same frame (the mixer ramps within it, no click).
    manager->PauseMusic(0);
    EXPECT_EQ(music().volume, 0.0f);
    frames(1);
    EXPECT_EQ(left(799), 0.0f);

    // The plain pause holds the position; the plain resume plays at the authored volume.
    manager->PauseMusic();
    const float at = music().time();
    seconds(0.5);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(music().time(), at);
    manager->ResumeMusic();
    EXPECT_EQ(music().volume, authored);
    frames(1);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_GT(rms(out()), 0.1f);
}

TEST_F(MusicManager, ClockFadesAndALateFadeOutDoesNotStopARestartedClock) {
    const float authored = manager->initClockVolume;
    manager->PlayClockSFX(true);
    EXPECT_EQ(clock().volume, 0.0f);
    EXPECT_TRUE(clock().isPlaying());
    seconds(0.25);
    EXPECT_GT(clock().volume, 0.0f);
    EXPECT_LT(clock().volume, authored);
    seconds(0.3);
    EXPECT_FLOAT_EQ(clock().volume, authored);

    manager->StopClockSFX(true);
    seconds(0.25);
    EXPECT_TRUE(clock().isPlaying());
    seconds(0.3);
    EXPECT_FALSE(clock().isPlaying());

    // The mode resumes the clock while a fade-out is still running.
    manager->PlayClockSFX(true);
    seconds(1);
    manager->StopClockSFX(true);
    seconds(0.1);
    manager->PlayClockSFX(false);
    EXPECT_FLOAT_EQ(clock().volume, authored);
    seconds(1);
    EXPECT_TRUE(clock().isPlaying());
    EXPECT_FLOAT_EQ(clock().volume, authored);

    manager->StopClockSFX(false);
    EXPECT_FALSE(clock().isPlaying());
}

TEST_F(MusicManager, PauseFreezesEveryTrackAndItsFadesAndResumeContinues) {
    manager->PlayClockSFX(true);
    manager->PlayTimeCountdownSFX(10);
    seconds(0.25);
    const float musicAt = music().time(), countdownAt = countdown().time(), clockVolume = clock().volume;
    ASSERT_GT(clockVolume, 0.0f);
    ASSERT_LT(clockVolume, manager->initClockVolume);

    // What the pause popup and the tutorial freeze do.
    manager->PauseAll();
    engine.time().timeScale = 0;
    EXPECT_TRUE(manager->IsAllPaused());
    frames(1); // the block that fades out
    seconds(1);
    EXPECT_EQ(rms(out()), 0.0f);
    EXPECT_NEAR(music().time(), musicAt, 1.5 * kFrame);
    EXPECT_NEAR(countdown().time(), countdownAt, 1.5 * kFrame);
    EXPECT_EQ(clock().volume, clockVolume);
    EXPECT_TRUE(countdown().isPlaying()); // held, not paused on its own
    const float heldMusic = music().time(), heldCountdown = countdown().time();
    // The clock keeps asking for the countdown while frozen; nothing moves.
    manager->PlayTimeCountdownSFX(9.75f);
    EXPECT_EQ(countdown().time(), heldCountdown);

    manager->UnpauseAll();
    engine.time().timeScale = 1;
    seconds(0.5);
    EXPECT_FALSE(manager->IsAllPaused());
    EXPECT_NEAR(music().time(), heldMusic + 0.5f, 0.02f);
    EXPECT_NEAR(countdown().time(), heldCountdown + 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(clock().volume, manager->initClockVolume);
    EXPECT_GT(rms(out()), 0.1f);
}

TEST(MusicManagerWithoutAudio, EveryCallIsSafeAndSilent) {
    Engine engine;
    SceneRegistry::global().add("NoAudio", 44, [](Scene&) {});
    Scene* scene = engine.scenes().loadImmediate("NoAudio");
    const AudioClips clips = TestClips();
    AudioManager* m = BuildAudioManager(*scene, {}, clips);
    m->Init();
    m->SetMusic(false);
    m->ResetMusic();
    m->PlayClockSFX(true);
    m->PlayTimeCountdownSFX(5);
    m->PauseAll();
    engine.tick(kFrame);
    EXPECT_EQ(m->audioMixer(), nullptr);
    EXPECT_FALSE(m->IsAllPaused());
    EXPECT_EQ(AudioManager::I(), m);
}

} // namespace

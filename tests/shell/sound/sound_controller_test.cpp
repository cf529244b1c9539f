/*
 * Tests the sound player: the pool of effect sources, the background music source, the on/off
 * flags kept in a store, and the SoundExt shortcuts. Most tests use SoundPlayer, which silences
 * the main music and then checks either the state of the sources or the samples that reach the
 * null device. Sounds advance only while a test runs frames, so a source is free again only after
 * enough of them. The flags are reached through static calls, and building a controller reads them
 * again from its store.
 */
#include "shell/sound/sound_controller.h"

#include <set>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "shell/sound/sound_ext.h"
#include "sound_fixture.h"

namespace {

using namespace soundtest;

// The two hits last 0.1 s, so a wait of 0.2 s outlasts them and frees their sources. They differ
// in clip, which lets a test tell from a source which sound it was given.
struct SoundPlayer : SoundFixture {
    SoundInfo shortHit{constantClip(0.1f, 0.4f, "hit"), 1};
    SoundInfo otherHit{constantClip(0.1f, 0.4f, "other"), 1};
    SoundInfo track{constantClip(4, 0.3f, "track"), 0.8f};

    // The base set-up has to come first, since it builds the manager whose music source is stopped
    // here.
    void SetUp() override {
        SoundFixture::SetUp();
        music().stop(); // only the player's sounds in the output
    }
    // Counts the effect pool only; the background source is kept elsewhere and never adds to it.
    size_t playing() const {
        size_t n = 0;
        for (const auto& s : controller->_audioSources)
            if (s && s->isPlaying()) ++n;
        return n;
    }
};

TEST_F(SoundPlayer, ThePoolGrowsOnlyWhileEverySourceIsBusyAndReusesFinishedOnes) {
    // No frame runs between these calls, so each finds the earlier sources still busy and the pool
    // has to grow to three.
    controller->PlaySoundEffect(shortHit);
    controller->PlaySoundEffect(shortHit);
    controller->PlaySoundEffect(otherHit);
    ASSERT_EQ(controller->_audioSources.size(), 3u);
    EXPECT_EQ(playing(), 3u);
    AudioSource* first = controller->_audioSources[0].get();
    frames(2);
    EXPECT_GT(rms(out()), 0.1f);

    seconds(0.2); // all three have ended
    EXPECT_EQ(playing(), 0u);
    // Eight more effects, at most two at a time, fit into the three sources. Without reuse the
    // pool would end at eleven.
    for (int round = 0; round < 4; ++round) {
        controller->PlaySoundEffect(otherHit);
        controller->PlaySoundEffect(shortHit);
        seconds(0.2);
    }
    EXPECT_EQ(controller->_audioSources.size(), 3u);
    controller->PlaySoundEffect(shortHit);
    EXPECT_EQ(first->clip, shortHit.Clip); // the first free source is taken first
    EXPECT_TRUE(first->isPlaying());
}

TEST_F(SoundPlayer, EffectsPlayFlatAtHalfTheirVolumeOnTheEffectsGroup) {
    struct Case {
        float volume;
        float expected;
    };
    // Each effect ends before the next begins, so one source serves them all and the last in the
    // pool is the one just used. A volume of 0.6 becomes 0.3, and a volume of 0 still takes a
    // source.
    for (const Case c : {Case{1, 0.5f}, Case{0.6f, 0.3f}, Case{0, 0}}) {
        controller->PlaySoundEffect({shortHit.Clip, c.volume});
        AudioSource* s = controller->_audioSources.back().get();
        EXPECT_FLOAT_EQ(s->volume, c.expected) << c.volume;
        EXPECT_EQ(s->spatialBlend, 0.0f);
        EXPECT_EQ(s->outputGroup, manager->sfxGroup);
        seconds(0.2);
    }
    // Heard at half: the clip's 0.4 comes out at 0.2 on each side.
    controller->PlaySoundEffect(shortHit);
    frames(1);
    EXPECT_NEAR(left(400), 0.2f, 1e-4f);
    // The sound-effect setting silences them through the mixer.
    manager->SetSFX(false);
    // Lets the earlier hit end, so the count below sees only the new one.
    seconds(0.2);
    controller->PlaySoundEffect(shortHit);
    frames(2);
    EXPECT_EQ(rms(out()), 0.0f);
    // The mixer does the muting, so the effect still runs and holds its source while nothing is
    // heard.
    EXPECT_EQ(playing(), 1u);
}

TEST_F(SoundPlayer, APositionedEffectPlaysFromWhereItHappened) {
    audio.setListenerPose({0, 0, 0}, Quat(1, 0, 0, 0));
    controller->PlaySoundEffect(shortHit, {8, 0, 0}, 0.8f);
    AudioSource* s = controller->_audioSources.back().get();
    EXPECT_EQ(s->object()->position(), Vec3(8, 0, 0));
    EXPECT_FLOAT_EQ(s->spatialBlend, 0.8f);
    frames(1);
    EXPECT_GT(std::abs(right(400)), std::abs(left(400))); // off to the right
    // The same source later plays flat again.
    seconds(0.2);
    // A pooled source keeps the settings of its last sound, so a flat effect must set the blend
    // back to 0 or it would still be heard from the side.
    controller->PlaySoundEffect(shortHit);
    EXPECT_EQ(controller->_audioSources.back().get(), s);
    EXPECT_EQ(s->spatialBlend, 0.0f);
}

TEST_F(SoundPlayer, TurningMusicOrSoundOffStopsTheMusicStoresTheFlagAndTellsListeners) {
    // Function pointers let one loop put both flags through the same checks.
    struct Flag {
        void (*set)(bool);
        bool (*get)();
        const char* key;
    };
    for (const Flag f : {Flag{SoundController::SetIsSoundOn, SoundController::IsSoundOn, "IsSoundOn"},
                         Flag{SoundController::SetIsMusicOn, SoundController::IsMusicOn, "IsMusicOn"}}) {
        SCOPED_TRACE(f.key);
        int raised = 0;
        const auto listener = SoundController::OnBgmVolumeChanged.add([&] { ++raised; });
        // Started again for each flag, because the round before stopped it.
        controller->PlayBackgroundMusic(track);
        f.set(false);
        EXPECT_FALSE(f.get());
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(store.getInt(f.key, -1), 0);
        EXPECT_FALSE(controller->currentBackgroundSource()->isPlaying());
        f.set(true);
        EXPECT_EQ(store.getInt(f.key, -1), 1);
        // One call for switching off and one for switching on.
        EXPECT_EQ(raised, 2);
        // The listener holds a reference to a counter local to this round, so it must go before
        // the counter does.
        SoundController::OnBgmVolumeChanged.remove(listener);
    }
    SoundController::SetIsVibration(false);
    EXPECT_EQ(store.getInt("IsVibration", -1), 0);
}

TEST_F(SoundPlayer, WithSoundOffNoEffectPlaysAndWithMusicOffMusicPlaysSilently) {
    SoundController::SetIsSoundOn(false);
    controller->PlaySoundEffect(shortHit);
    controller->PlaySoundEffect(shortHit, {1, 0, 0}, 0.8f);
    controller->PlayRandom({shortHit, otherHit});
    SoundExt::PlaySound(shortHit);
    // A delay of 0 rules out the repeat limit as the reason for the silence.
    SoundExt::PlaySoundOne(otherHit, 0);
    EXPECT_EQ(playing(), 0u);
    frames(2);
    EXPECT_EQ(rms(out()), 0.0f);
    SoundController::SetIsSoundOn(true);
    controller->PlaySoundEffect(shortHit);
    // Exactly one: effects asked for while sound was off are dropped, not kept for later.
    EXPECT_EQ(playing(), 1u);

    SoundController::SetIsMusicOn(false);
    controller->PlayBackgroundMusic(track);
    // Music differs from effects here: it starts and holds its source, but at volume 0.
    EXPECT_TRUE(controller->currentBackgroundSource()->isPlaying());
    EXPECT_EQ(controller->currentBackgroundSource()->volume, 0.0f);
    SoundController::SetIsMusicOn(true);
}

TEST(SoundFlags, RestoredFromTheStoreOnlyAStoredOneIsOn) {
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    // Nothing stored counts as on. Of the stored values only 1 does, so 7 and -1 are off just like
    // 0.
    for (const Case c : {Case{{}, true}, Case{1, true}, Case{0, false}, Case{7, false}, Case{-1, false}}) {
        // 99 is only the label in the trace for the case with nothing stored.
        SCOPED_TRACE(c.stored ? *c.stored : 99);
        MemoryStore store;
        if (c.stored) {
            store.setInt("IsMusicOn", *c.stored);
            store.setInt("IsSoundOn", *c.stored);
            store.setInt("IsVibration", *c.stored);
        }
        // A key that merely begins with a flag's name must not affect that flag.
        store.setString("IsVibration.note", "not a flag");
        Engine engine;
        SceneRegistry::global().add("SoundFlags", 45, [](Scene&) {});
        Scene* scene = engine.scenes().loadImmediate("SoundFlags");
        // Building the controller loads the flags, replacing what the round before left in them.
        BuildSoundController(*scene, &store);
        EXPECT_EQ(SoundController::IsMusicOn(), c.on);
        EXPECT_EQ(SoundController::IsSoundOn(), c.on);
        EXPECT_EQ(SoundController::IsVibration(), c.on);
    }
}

TEST_F(SoundPlayer, StopSoundEffectStopsOnlyThatClip) {
    controller->PlaySoundEffect(shortHit);
    controller->PlaySoundEffect(otherHit);
    controller->PlaySoundEffect(shortHit);
    // Sources 0 and 2 hold this clip, so both must stop, not just the first match.
    controller->StopSoundEffect(shortHit);
    EXPECT_EQ(playing(), 1u);
    EXPECT_EQ(controller->_audioSources[1]->clip, otherHit.Clip);
    EXPECT_TRUE(controller->_audioSources[1]->isPlaying());
    SoundExt::StopSoundOne(otherHit);
    EXPECT_EQ(playing(), 0u);
}

TEST_F(SoundPlayer, PlaySoundOneSkipsRepeatsWithinTheDelayOfGameTime) {
    // Calls at these game times with a delay of 0.1 s; the ones that sound.
    struct Call {
        int frame; // 60 per second
        bool plays;
    };
    // The delay is six frames, counted from the last call that sounded. Frame 5 is too early after
    // 0, and 7 is late enough; 12 is five frames after 7 and is skipped, while 14 is seven after
    // it and plays. If skipped calls restarted the delay, 7 and 14 would be silent.
    const Call calls[] = {{0, true}, {0, false}, {3, false}, {5, false}, {7, true}, {12, false}, {14, true}};
    const SoundInfo hit{constantClip(1, 0.4f, "long_hit"), 1}; // still playing at the last call
    int at = 0, started = 0;
    for (const Call& c : calls) {
        frames(c.frame - at);
        at = c.frame;
        const size_t before = playing();
        SoundExt::PlaySoundOne(hit, 0.1f);
        const bool played = playing() > before;
        EXPECT_EQ(played, c.plays) << "frame " << c.frame;
        started += played;
    }
    EXPECT_EQ(started, 3);
    // Another clip keeps its own time.
    SoundExt::PlaySoundOne(otherHit, 0.1f);
    EXPECT_EQ(controller->playOneDict.size(), 2u);

    // Frozen game time (pause, tutorial) lets nothing repeat, however long it lasts.
    seconds(1.5);
    // The 1.5 s above let the 1 s hits end, so the count starts from zero. The first call at the
    // frozen time still sounds, being long past the last one.
    engine.time().timeScale = 0;
    SoundExt::PlaySoundOne(hit, 0.1f);
    ASSERT_EQ(playing(), 1u);
    // Half a second of real time adds no game time, and the 1 s clip is still playing, so a count
    // of one means the second call was skipped.
    seconds(0.5);
    SoundExt::PlaySoundOne(hit, 0.1f);
    EXPECT_EQ(playing(), 1u);
}

TEST_F(SoundPlayer, PlayRandomDrawsEveryEntryAndNothingFromAnEmptyList) {
    controller->PlayRandom({});
    EXPECT_TRUE(controller->_audioSources.empty());
    const std::vector<SoundInfo> list = {shortHit, otherHit, {constantClip(0.1f, 0.4f, "third"), 1}};
    // A fixed seed makes the forty draws the same on every run, so the test cannot fail by chance.
    Random::global().seed(7);
    std::set<const AudioClip*> drawn;
    for (int i = 0; i < 40; ++i) {
        controller->PlayRandom(list);
        drawn.insert(controller->_audioSources.back()->clip.get());
        // Letting the effect end keeps the pool at one source, so the last source is the one that
        // holds the drawn clip.
        seconds(0.2);
    }
    EXPECT_EQ(drawn.size(), 3u);
}

TEST_F(SoundPlayer, BackgroundMusicLoopsOnTheMusicGroupAndReusesItsSource) {
    // A sound without a clip must not even create a source.
    controller->PlayBackgroundMusic({});
    EXPECT_TRUE(controller->_backgroundSource.empty());
    controller->PlayBackgroundMusic(track);
    AudioSource* bg = controller->currentBackgroundSource();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->object()->name(), "bgSound");
    EXPECT_TRUE(bg->loop);
    EXPECT_EQ(bg->outputGroup, manager->musicGroup);
    // Music keeps its full volume, unlike effects, which are halved.
    EXPECT_FLOAT_EQ(bg->volume, 0.8f);
    seconds(5);
    EXPECT_TRUE(bg->isPlaying()); // looped past its 4 s

    // The same track again stays on its source; the music setting silences it.
    SoundExt::PlayMusicLoop(track);
    EXPECT_EQ(controller->currentBackgroundSource(), bg);
    EXPECT_EQ(controller->_backgroundSource.size(), 1u);
    manager->SetMusic(false);
    frames(2);
    EXPECT_EQ(rms(out()), 0.0f);
    EXPECT_TRUE(bg->isPlaying());
    manager->SetMusic(true);

    // What the shell does when a mode reports its set-up; the mode's own track then reuses it.
    controller->StopBackgroundMusic();
    EXPECT_FALSE(bg->isPlaying());
    const SoundInfo modeTrack{constantClip(2, 0.2f, "mode_track"), 1};
    controller->PlayBackgroundMusic(modeTrack);
    // Stopping keeps the source in the list, so a different track takes it over instead of adding
    // a second one.
    EXPECT_EQ(controller->currentBackgroundSource(), bg);
    EXPECT_EQ(bg->clip, modeTrack.Clip);
    EXPECT_EQ(controller->_backgroundSource.size(), 1u);
}

TEST_F(SoundPlayer, APauseHoldsEffectsAndMusicWhereTheyAreAndResumeGoesOn) {
    const SoundInfo longHit{rampClip(1), 1};
    controller->PlaySoundEffect(longHit);
    controller->PlayBackgroundMusic(track);
    seconds(0.25);
    AudioSource* fx = controller->_audioSources.back().get();
    AudioSource* bg = controller->currentBackgroundSource();
    // The music manager's pause also holds the sources of the sound player.
    manager->PauseAll();
    engine.time().timeScale = 0;
    // The positions are read after this frame, because the block in which the pause takes hold can
    // still move them.
    frames(1);
    const float fxAt = fx->time(), bgAt = bg->time();
    seconds(2);
    EXPECT_EQ(rms(out()), 0.0f);
    EXPECT_EQ(fx->time(), fxAt);
    EXPECT_EQ(bg->time(), bgAt);
    // Its source stays taken while held: a new effect does not cut it off.
    controller->PlaySoundEffect(shortHit);
    EXPECT_NE(controller->_audioSources.back().get(), fx);
    EXPECT_EQ(fx->clip, longHit.Clip);

    manager->UnpauseAll();
    engine.time().timeScale = 1;
    seconds(0.25);
    // The 1 s clip would have run out during the 2 s pause if it had not been held.
    EXPECT_NEAR(fx->time(), fxAt + 0.25f, 0.02f);
    EXPECT_NEAR(bg->time(), bgAt + 0.25f, 0.02f);
}

TEST(SoundExtWithoutAPlayer, MakesOneOnFirstUse) {
    Engine engine;
    SceneRegistry::global().add("SoundExtAlone", 46, [](Scene&) {});
    engine.scenes().loadImmediate("SoundExtAlone");
    // Checks the starting point: no player from an earlier test may still be found, or the last
    // check would prove nothing.
    EXPECT_EQ(SoundController::Find(), nullptr);
    SoundExt::PlaySound({constantClip(0.1f, 0.4f), 1}); // no audio system: silent, no crash
    SoundExt::PlaySound({});
    EXPECT_NE(SoundController::Find(), nullptr);
}

} // namespace

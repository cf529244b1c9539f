/*
 * Plays AudioSource components through whole engine ticks and checks both their reported time and
 * the samples on the null device. A test sets a source's fields, calls play, runs frames and then
 * reads the output, which holds only the last block of 800 stereo frames. Ramp clips show which
 * clip position a sample came from, and constant clips show its gain. Time is in clip seconds, so
 * pitch changes how fast it runs.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace {

using namespace audiotest;

// The base SetUp runs first because it loads the scene in which the sources are created.
struct AudioSources : AudioFixture {
    AudioGroup music, sfx;
    void SetUp() override {
        AudioFixture::SetUp();
        music = audio.mixer().addGroup("Music");
        sfx = audio.mixer().addGroup("SFX");
        audio.mixer().exposeParameter("MusicVol", music);
        audio.mixer().exposeParameter("SFXVol", sfx);
    }
};

TEST_F(AudioSources, GroupAtMinus80IsSilentButKeepsPlayingAndAdvancing) {
    AudioSource* s = source(sineClip(3));
    s->outputGroup = music;
    s->loop = true;
    ASSERT_TRUE(audio.mixer().setFloat("MusicVol", -80));
    s->play();
    frames(30);
    EXPECT_EQ(rms(out()), 0.0f);
    EXPECT_TRUE(s->isPlaying());
    // 30 frames of 1/60 s are half a second, counted although nothing was heard.
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);

    // Other groups are untouched, and turning music back on is heard from where it got to.
    AudioSource* fx = source(sineClip(3), "Fx");
    fx->outputGroup = sfx;
    fx->play();
    frames(1);
    // Music is still at the floor, so this level comes from the effect alone.
    EXPECT_GT(rms(out()), 0.1f);
    fx->stop();
    audio.mixer().setFloat("MusicVol", 0);
    frames(2);
    // A sine of amplitude 0.5 has an rms of about 0.354, so 0.3 means music is close to full level
    // again.
    EXPECT_GT(rms(out()), 0.3f);
    // 30, 1 and 2 frames make 33 in all, or 0.55 s.
    EXPECT_NEAR(s->time(), 31.0f / 60.0f + 1.0f / 30.0f, 1e-3f);
}

TEST_F(AudioSources, GlobalPauseHoldsPositionAndOutputThenResumes) {
    AudioSource* s = source(rampClip(2));
    AudioSource* ui = source(sineClip(2), "Ui");
    ui->ignoreListenerPause = true;
    s->play();
    frames(15);
    const float at = s->time();
    EXPECT_NEAR(at, 0.25f, 1e-3f);

    audio.setPaused(true);
    frames(1); // the block that fades out
    const float held = s->time();
    frames(20);
    EXPECT_EQ(rms(out()), 0.0f);
    EXPECT_EQ(s->time(), at);
    // The fading block is heard but does not move the position, so resuming plays that stretch
    // again and loses nothing.
    EXPECT_EQ(held, at);
    EXPECT_TRUE(s->isPlaying()); // still playing, only held

    // A UI sound goes on through the pause.
    ui->play();
    frames(3);
    EXPECT_GT(rms(out()), 0.1f);
    EXPECT_NEAR(ui->time(), 0.05f, 1e-3f);
    ui->stop();

    audio.setPaused(false);
    frames(1);
    // The ramp continues from where it stopped (gain rises over the first block).
    EXPECT_NEAR(left(799), (at * kRate + 799) / (2.0f * kRate), 1e-4f);
    EXPECT_NEAR(s->time(), at + 1.0f / 60.0f, 1e-3f);
}

TEST_F(AudioSources, PlaybackRunsOnRealTimeWhileGameTimeIsFrozen) {
    // Freezing the game (time scale 0) is not pausing audio: that is the mixer's pause.
    AudioSource* s = source(sineClip(2));
    s->play();
    engine.time().timeScale = 0;
    frames(30);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    EXPECT_GT(rms(out()), 0.1f);
}

TEST_F(AudioSources, PlaysFromTheTimeSetAndTimeFollowsTheClock) {
    AudioSource* s = source(rampClip(2));
    // A time set on a stopped source is kept and becomes the starting point of the next play.
    s->setTime(0.5f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    s->play();
    frames(1);
    // Samples from the start, middle and end of the block show there is no fade-in at the start.
    // Frame 400 is clip sample 24400 of 96000, about 0.254.
    for (size_t i : {0u, 1u, 400u, 799u}) {
        const float expected = (0.5f * kRate + static_cast<float>(i)) / (2.0f * kRate);
        EXPECT_NEAR(left(i), expected, 1e-5f) << i;
        EXPECT_NEAR(right(i), expected, 1e-5f) << i;
    }
    frames(59);
    EXPECT_NEAR(s->time(), 1.5f, 1e-3f);

    // Seeking while playing jumps there.
    s->setTime(0.25f);
    frames(1);
    // The first sample of the next block already comes from 0.25 s, which is 0.125 on a two-second
    // ramp.
    EXPECT_NEAR(left(0), 0.125f, 1e-5f);
}

TEST_F(AudioSources, LoopWrapsAndAPlainClipEndsAtItsLength) {
    AudioSource* looped = source(rampClip(0.25f), "Looped");
    looped->loop = true;
    AudioSource* once = source(rampClip(0.25f), "Once");
    looped->play();
    once->play();
    frames(66); // 1.1 s
    EXPECT_TRUE(looped->isPlaying());
    // 1.1 s is four whole loops of 0.25 s and 0.1 s more. The clip that ended reports time 0, not
    // its length.
    EXPECT_NEAR(looped->time(), 0.1f, 1e-3f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->time(), 0.0f);

    // The wrap inside one block: the ramp falls back to 0 exactly once.
    looped->setTime(0.234375f); // a whole frame, 11250

    frames(1);
    int wraps = 0;
    for (size_t i = 1; i < 800; ++i) {
        // The ramp rises everywhere else, so a drop between neighbouring samples marks a wrap.
        wraps += left(i) < left(i - 1) ? 1 : 0;
    }
    EXPECT_EQ(wraps, 1);
}

TEST_F(AudioSources, OneShotsOverlapEachOtherAndTheClip) {
    AudioSource* s = source(constantClip(1, 0.1f));
    const ClipRef shot = constantClip(0.2f, 0.25f, "shot");
    s->play();
    s->playOneShot(shot, 1);
    frames(1);
    EXPECT_NEAR(left(400), 0.35f, 1e-5f);
    s->playOneShot(shot, 2); // scaled twice
    frames(1);
    // The clip, the first shot at scale 1 and the second at scale 2 are added together.
    EXPECT_NEAR(left(400), 0.1f + 0.25f + 0.5f, 1e-5f);
    // One voice for the source's clip and one for each shot.
    EXPECT_EQ(audio.mixer().voicesInUse(), 3);

    // The first shot ends after 0.2 s, the second a frame later; their voices go back.
    frames(12);
    EXPECT_NEAR(left(400), 0.1f, 1e-5f);
    EXPECT_EQ(audio.mixer().voicesInUse(), 1);

    // The source's volume applies to its one-shots; stop ends them with the clip.
    s->volume = 0.5f;
    s->playOneShot(shot);
    frames(2);
    // Half volume gives 0.05 from the clip and 0.125 from the shot.
    EXPECT_NEAR(left(400), 0.05f + 0.125f, 1e-5f);
    s->stop();
    frames(1);
    EXPECT_EQ(rms(out()), 0.0f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSources, PitchTwoPlaysTwiceAsFast) {
    AudioSource* s = source(rampClip(3));
    s->pitch = 2;
    s->play();
    frames(1);
    // Each output frame moves two clip samples, so frame 10 reads sample 20.
    for (size_t i : {0u, 10u, 799u})
        EXPECT_NEAR(left(i), 2.0f * static_cast<float>(i) / (3.0f * kRate), 1e-5f);
    frames(29);
    // 30 frames last half a second but cover one second of the clip.
    EXPECT_NEAR(s->time(), 1.0f, 1e-3f);

    // Half speed interpolates between samples.
    s->pitch = 0.5f;
    frames(1);
    EXPECT_NEAR(s->time(), 1.0f + 0.5f / 60.0f, 1e-3f);
    // Neighbouring output frames are half a clip sample apart, so they differ by half a ramp step;
    // repeating whole samples would give 0 or a full step.
    EXPECT_NEAR(left(1) - left(0), 0.5f / (3.0f * kRate), 1e-6f);
}

TEST_F(AudioSources, ThreeDimensionalSoundFadesWithDistanceAndPans) {
    audio.setListenerPose({0, 0, 0}, Quat{1, 0, 0, 0});
    struct Case {
        float distance;
        float blend;
    };
    const Case cases[] = {{0.5f, 1}, {2, 1}, {8, 1}, {32, 1}};
    // Larger than any real level, so the first distance passes and each later one must be quieter
    // than the one before.
    float previous = 1e9f;
    for (const Case& c : cases) {
        AudioSource* s = source(constantClip(1, 0.5f));
        s->object()->setPosition({0, 0, c.distance});
        s->spatialBlend = c.blend;
        s->play();
        frames(2);
        const float level = rms(out());
        EXPECT_LT(level, previous) << c.distance;
        previous = level;
        // Removes the source and runs a frame, so it doesn't add to the next distance's level.
        destroy(s->object());
        frames(1);
    }
    // Inside minDistance there is no drop; a flat source ignores distance.
    AudioSource* flat = source(constantClip(1, 0.5f));
    // spatialBlend is left at its default, so 100 metres away costs nothing.
    flat->object()->setPosition({0, 0, 100});
    flat->play();
    frames(2);
    EXPECT_NEAR(rms(out()), 0.5f, 1e-5f);
    flat->stop();

    // To the listener's right it is louder on the right.
    AudioSource* side = source(constantClip(1, 0.5f));
    side->spatialBlend = 1;
    side->object()->setPosition({3, 0, 0});
    side->play();
    frames(2);
    EXPECT_GT(right(400), 2 * left(400));
}

TEST_F(AudioSources, TheListenerComponentIsTheEars) {
    SceneObject* ears = scene->create("Camera");
    ears->add<AudioListener>();
    // Both ears and source are near x = 50, so ears taken at the origin would be about 50 metres
    // away and the level far lower.
    ears->setPosition({50, 0, 0});
    AudioSource* s = source(constantClip(1, 0.5f));
    s->spatialBlend = 1;
    s->object()->setPosition({50, 0, 1});
    s->play();
    frames(2);
    EXPECT_NEAR(left(400), 0.5f, 1e-5f);
    ears->setPosition({58, 0, 0}); // eight metres off: 1/8 by distance, now to its left
    frames(2);
    // At about 8 metres the level is roughly 0.5 / 8, and panning to the left must bring the right
    // side below that.
    EXPECT_LT(right(400), 0.5f / 8.0f);
    EXPECT_GT(left(400), right(400));
}

TEST_F(AudioSources, PauseAndPlayResumeWhilePlayOnAPlayingSourceRestarts) {
    AudioSource* s = source(rampClip(2));
    s->play();
    frames(30);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    frames(10);
    // The ten paused frames add nothing to the half second already played.
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    s->play(); // resumes
    frames(6);
    EXPECT_NEAR(s->time(), 0.6f, 1e-3f);
    s->pause();
    s->unPause();
    frames(6);
    EXPECT_NEAR(s->time(), 0.7f, 1e-3f);
    // Without a pause before it, play goes back to the start, so 6 frames later the time is 0.1
    // and not 0.8.
    s->play(); // restarts
    frames(6);
    EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
}

TEST_F(AudioSources, MuteAndAClipSwapAndDisableBehave) {
    AudioSource* s = source(rampClip(2));
    s->mute = true;
    s->play();
    frames(6);
    EXPECT_EQ(rms(out()), 0.0f);
    EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
    s->mute = false;

    // A new clip starts from its own beginning.
    s->clip = constantClip(1, 0.2f);
    // The old clip was still playing at 0.1 s; play with the new clip must start at 0 and not
    // carry that position over.
    s->play();
    frames(1);
    EXPECT_NEAR(left(0), 0.2f, 1e-6f);
    EXPECT_NEAR(s->time(), 1.0f / 60.0f, 1e-4f);

    s->object()->setActive(false);
    EXPECT_FALSE(s->isPlaying());
    frames(1);
    EXPECT_EQ(rms(out()), 0.0f);
    s->playOnAwake = true;
    // Becoming active again starts a playOnAwake source with no call to play.
    s->object()->setActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSources, DestroyedSourcesAndFinishedShotsGiveTheirVoicesBack) {
    for (int round = 0; round < 3; ++round) {
        std::vector<AudioSource*> made;
        for (int i = 0; i < 40; ++i) {
            made.push_back(source(constantClip(0.05f, 0.01f)));
            made.back()->play();
            made.back()->playOneShot(made.back()->clip);
        }
        // Each of the 40 sources holds one voice for its clip and one for its shot.
        EXPECT_EQ(audio.mixer().voicesInUse(), 80);
        frames(5);
        // The clips last 3 frames, so all have ended by now. The shots have returned their voices,
        // while each source keeps its own until it is destroyed.
        EXPECT_EQ(audio.mixer().voicesInUse(), 40);
        for (AudioSource* s : made)
            destroy(s->object());
        frames(1);
        // Repeating the round would show any voice that was not returned.
        EXPECT_EQ(audio.mixer().voicesInUse(), 0);
    }
}

TEST_F(AudioSources, StereoClipsAtAnotherRateKeepTheirChannelsAndSpeed) {
    // Different levels with opposite signs show up swapped or blended channels.
    std::vector<float> l(44100, 0.3f), r(44100, -0.2f);
    AudioSource* s = source(AudioClip::stereo("st", l, r, 44100));
    s->play();
    frames(30);
    // The time must follow seconds, not frames: reading the 44100 Hz data one sample per output
    // frame would give about 0.54.
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    EXPECT_NEAR(left(100), 0.3f, 1e-6f);
    EXPECT_NEAR(right(100), -0.2f, 1e-6f);
}

TEST_F(AudioSources, ClonesGetTheirOwnVoice) {
    SceneObject* original = scene->create("Original");
    AudioSource* a = original->add<AudioSource>();
    a->clip = rampClip(2);
    a->volume = 0.5f;
    a->play();
    frames(6);
    SceneObject* copy = scene->instantiate(*original);
    AudioSource* b = copy->get<AudioSource>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->volume, 0.5f);
    // The copy takes over settings such as the volume but not the playing state.
    EXPECT_FALSE(b->isPlaying());
    b->play();
    // If both shared one voice, stopping the original would silence the copy too.
    a->stop();
    frames(1);
    EXPECT_TRUE(b->isPlaying());
    EXPECT_FALSE(a->isPlaying());
}

} // namespace

/*
 * Checks the ways a device drives the mixer: falling back when no driver opens, mixing exactly the
 * time handed to it, and mixing on SDL's own thread. The null device moves only when advance is
 * called, so its tests can check exact positions. The SDL test has to wait and poll, and it allows
 * a range of positions.
 */
#include "engine/audio/audio_device.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace {

using namespace audiotest;

// Sets an environment variable for one scope.
struct ScopedEnv {
    std::string name;
    // The destructor removes the variable, so the object must be created before the device is
    // opened and stay in scope while the device needs it.
    ScopedEnv(const char* n, const char* value) : name(n) { setenv(n, value, 1); }
    ~ScopedEnv() { unsetenv(name.c_str()); }
};

TEST(AudioDevices, NoDeviceFallsBackToTheNullDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    AudioMixer mixer;
    for (AudioBackend b : {AudioBackend::Auto, AudioBackend::Sdl}) {
        auto device = openAudioDevice(mixer, b);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->backend(), AudioBackend::Null);
    }
}

TEST(AudioDevices, TheNullDeviceMixesTheTimeItIsGivenWithoutDrift) {
    AudioMixer mixer;
    NullAudioDevice device(mixer);
    for (int i = 0; i < 600; ++i)
        device.advance(1.0 / 144.0); // 333.33 frames each
    // 600 steps of 1/144 s make 200000 frames. Rounding each step down to 333 would give 199800,
    // so the fraction must carry over.
    EXPECT_NEAR(static_cast<double>(device.framesMixed()), 600.0 / 144.0 * kRate, 1.0);
    device.advance(-1);
    EXPECT_EQ(device.lastOutput().size(), 0u);
}

TEST(AudioDevices, AnUnheardNullDeviceKeepsVoicesInTimeWithoutOutput) {
    AudioMixer mixer;
    NullAudioDevice device(mixer);
    device.setHeard(false);
    const AudioVoice v = mixer.acquire();
    mixer.configure(v, {.clip = constantClip(1, 0.5f)});
    mixer.start(v);
    device.advance(0.25);
    EXPECT_EQ(device.lastOutput().size(), 0u);
    // A quarter second is 12000 frames, counted though no output is kept.
    EXPECT_EQ(device.framesMixed(), kRate / 4);
    EXPECT_DOUBLE_EQ(mixer.status(v).time, 0.25);
    // 0.25 s plus 1 s passes the end of the one-second clip.
    device.advance(1);
    EXPECT_FALSE(mixer.status(v).playing);
}

TEST(AudioDevices, TheSdlDeviceMixesOnItsOwnThread) {
    // SDL's disk driver runs a real audio thread without a sound card.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", "/dev/null");
    // Declared before the device, so the mixer outlives the thread that mixes it.
    AudioMixer mixer;
    auto device = openAudioDevice(mixer, AudioBackend::Sdl, 512);
    ASSERT_EQ(device->backend(), AudioBackend::Sdl);
    const AudioVoice v = mixer.acquire();
    const ClipRef clip = sineClip(1);
    mixer.configure(v, {.clip = clip, .loop = true});
    mixer.start(v);
    // Game-thread commands keep working while the thread mixes.
    bool advanced = false;
    // Polls for about two seconds at most and stops at the first movement, rather than relying on
    // one fixed sleep.
    for (int i = 0; i < 400 && !advanced; ++i) {
        mixer.configure(v, {.clip = clip, .gain = 0.5f, .loop = true});
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        advanced = mixer.status(v).time > 0;
    }
    EXPECT_TRUE(advanced);

    // Seeks race the thread's mixes: a mix that copied the voice before a seek must not
    // write its old position back over it.
    int wrong = 0;
    for (int i = 0; i < 200; ++i) {
        // The targets are half a second apart, so an old position written back falls outside the
        // 0.2 s window: near 0.1 is below 0.6, and near 0.6 is above 0.3. Even 0.6 + 0.2 stays
        // inside the one-second loop, so a wrap is not mistaken for an error.
        const double to = i % 2 == 0 ? 0.1 : 0.6;
        mixer.seek(v, to);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        const double at = mixer.status(v).time;
        wrong += (at < to || at > to + 0.2) ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
    device.reset();
}

} // namespace

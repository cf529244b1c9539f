#pragma once
// The audio system of an engine: owns the mixer and its output device, keeps the
// sources' voices in step with their objects once a frame (late in the frame, after the
// camera has moved), and in headless runs mixes the frame's real (unscaled) time into
// the null device. Pausing the mixer, not the time scale, pauses sounds.
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/core/lifetime.h"

namespace eng {

class AudioSource;
class AudioListener;

struct AudioSystemDef {
    AudioBackend backend = AudioBackend::Auto;
    AudioMixerDef mixer;
    int bufferFrames = 1024; // frames per SDL callback (about 21 ms at 48 kHz)
    bool heard = true;       // false: a null device keeps voices in time without making sound
};

class AudioSystem : public EngineSystem, public Lifetime {
  public:
    // Hooks itself into the engine's frame until destroyed; destroy it before the engine.
    explicit AudioSystem(Engine& engine, const AudioSystemDef& def = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system hooked into engine most recently and still alive; null if none.
    static AudioSystem* find(const Engine& engine);

    AudioMixer& mixer() { return mixer_; }
    AudioBackend backend() const { return device_->backend(); }
    // The headless output, or null while a real device plays.
    NullAudioDevice* nullDevice() { return dynamic_cast<NullAudioDevice*>(device_.get()); }

    void setPaused(bool paused) { mixer_.setPaused(paused); }
    bool paused() const { return mixer_.paused(); }

    // Where the listener is when no AudioListener is enabled (the camera sets it).
    void setListenerPose(const Vec3& position, const Quat& rotation);
    Vec3 listenerPosition() const;
    Quat listenerRotation() const;

    void lateUpdate() override;

    // --- used by the components
    void addSource(AudioSource* source);
    void removeSource(AudioSource* source);
    void addListener(AudioListener* listener);
    void removeListener(AudioListener* listener);

  private:
    Engine& engine_;
    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_; // after the mixer: closed before it goes
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    Vec3 listenerPosition_{0, 0, 0};
    Quat listenerRotation_{1, 0, 0, 0};
};

} // namespace eng

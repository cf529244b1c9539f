#pragma once
// AudioListener: the ears of the scene, usually on the camera. The most recently enabled
// listener wins; with none enabled the audio system's own listener pose is used.
#include "engine/audio/audio_system.h"
#include "engine/core/object.h"

namespace eng {

class AudioListener : public ComponentOf<AudioListener> {
  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    struct Owned {
        Ref<AudioSystem> system;
        Owned() = default;
        Owned(const Owned&) {}
        Owned& operator=(const Owned&) { return *this; }
    };
    Owned owned_;
};

} // namespace eng

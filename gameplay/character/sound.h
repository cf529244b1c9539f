#pragma once
// The avatar's and effects' sound voice: the members of the engine's audio source that
// they use (volume, pitch, clip, play, one-shots). Until the audio module is in this
// tree it records what it was asked to play (tests read that), and names its clips.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/components.h" // eng::Fresh

namespace Quorrel {

struct SoundClip {
    std::string name;
};
using SoundClipRef = std::shared_ptr<const SoundClip>;

class SoundSource : public eng::ComponentOf<SoundSource> {
public:
    SoundClipRef clip;
    float volume = 1; // linear, 0..1
    float pitch = 1;  // playback rate

    void play() { played_.value.push_back({clip, volume, pitch, false}); }
    void playOneShot(const SoundClipRef& oneShot, float volumeScale = 1) {
        played_.value.push_back({oneShot, volume * volumeScale, pitch, true});
    }

    struct Played {
        SoundClipRef clip;
        float volume;
        float pitch;
        bool oneShot;
    };
    const std::vector<Played>& played() const { return played_.value; }

private:
    eng::Fresh<std::vector<Played>> played_; // a clone starts with nothing played
};

} // namespace Quorrel

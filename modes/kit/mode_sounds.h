#pragma once
// One sound path for every mode. A mode declares its sounds as a table (name, clip, volume,
// spatial blend) and plays them by name through the shell's sound player; the shell's own
// tracks (the clock, the main music) are reached here too. Every play is counted by name,
// so runs without an audio device (headless tests, the driver's "sounds" state) can tell
// what was heard. One per mode scene, on the controller's object.
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/object.h"

namespace Quorrel::kit {

struct ModeSound {
    const char* name;       // what the mode calls it
    const char* clip;       // a clip of the game's sound set (shell/sound/sound_set.h)
    float volume = 1;       // linear; the sound player plays effects at half of it
    float spatialBlend = 0; // 0 flat .. 1 heard from where it happens (PlayAt)
};

class ModeSounds : public eng::ComponentOf<ModeSounds> {
  public:
    ModeSounds() = default;
    explicit ModeSounds(std::span<const ModeSound> table) : table_(table.begin(), table.end()) {}

    // Plays the sound flat, at that pitch (1: as recorded) and that share of its volume. A
    // name not in the table is logged.
    void Play(std::string_view name, float pitch = 1, float volume = 1);
    // Plays it from position (m) with its spatial blend.
    void PlayAt(std::string_view name, const eng::Vec3& position, float pitch = 1);
    // Plays it unless it started here less than delay seconds of game time ago.
    void PlayOne(std::string_view name, float delay, float pitch = 1);
    // The sound as the mode's looping background music; the shell's music is paused at once.
    void PlayMusic(std::string_view name);

    // The shell's tracks (fades in seconds).
    static void PlayClock(bool fade);
    static void StopClock(bool fade);
    static void PauseMusic(float fadeOut);
    static void ResumeMusic(float fadeIn);
    static void ResetMusic();

    int PlayCount(std::string_view name) const;
    // {"name": plays} of every sound played since the scene was made.
    eng::Json Report() const;
    // The mode scene's sounds, or null.
    static const ModeSounds* Of(const eng::Scene* scene);

  private:
    const ModeSound* entry(std::string_view name) const;
    void play(const ModeSound& sound, const eng::Vec3& position, float spatialBlend, float pitch,
              float volume = 1);

    std::vector<ModeSound> table_;
    std::map<std::string, int, std::less<>> plays_;
    std::map<std::string, double, std::less<>> lastPlayed_; // game time of PlayOne's last start
};

} // namespace Quorrel::kit

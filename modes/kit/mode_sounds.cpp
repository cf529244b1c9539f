/*
 * Looks a sound up by name in the mode's table, counts the play, then hands clip and volume to the
 * shell's sound player if there is one. The count comes before that lookup, so it rises even in a
 * run with no player. The clock and the shell's music go to the audio manager instead and are not
 * counted.
 */
#include "modes/kit/mode_sounds.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "shell/sound/audio_manager.h"
#include "shell/sound/sound_controller.h"

namespace Quorrel::kit {

namespace {

SoundInfo info(const ModeSound& sound) {
    return {eng::AudioClips::global().find(sound.clip), sound.volume};
}

// Found, never made: a mode must not plant an empty sound player in its scene.
template <typename F> void withManager(F&& f) {
    if (AudioManager* m = AudioManager::Find()) f(*m);
}

} // namespace

const ModeSound* ModeSounds::entry(std::string_view name) const {
    // The first match wins when a name is listed twice. The pointer aims into table_, which
    // nothing here changes after construction.
    for (const ModeSound& s : table_)
        if (name == s.name) return &s;
    eng::log::error("'{}' plays the sound '{}', which its table does not have", object()->name(), name);
    return nullptr;
}

void ModeSounds::play(const ModeSound& sound, const eng::Vec3& position, float spatialBlend, float pitch,
                      float volume) {
    auto it = plays_.find(std::string_view(sound.name));
    if (it == plays_.end()) it = plays_.emplace(sound.name, 0).first;
    ++it->second;
    if (SoundController* player = SoundController::Find())
        player->PlaySoundEffect({info(sound).Clip, sound.volume * volume}, position, spatialBlend, pitch);
}

// Passes blend 0 whatever the table says; PlayAt is the one that uses the entry's own blend.
void ModeSounds::Play(std::string_view name, float pitch, float volume) {
    if (const ModeSound* s = entry(name)) play(*s, object()->position(), 0, pitch, volume);
}

void ModeSounds::PlayAt(std::string_view name, const eng::Vec3& position, float pitch) {
    if (const ModeSound* s = entry(name)) play(*s, position, s->spatialBlend, pitch);
}

void ModeSounds::PlayOne(std::string_view name, float delay, float pitch) {
    const ModeSound* s = entry(name);
    if (!s) return;
    const double now = engine().time().time;
    auto it = lastPlayed_.find(name);
    // A refused call leaves the stamp alone, so refusals do not extend the wait: with delay 0.5
    // and a start at 10.0, a call at 10.4 is dropped and one at 10.5 plays.
    if (it != lastPlayed_.end() && now - it->second < delay) return;
    lastPlayed_[std::string(name)] = now;
    play(*s, object()->position(), 0, pitch);
}

void ModeSounds::PlayMusic(std::string_view name) {
    const ModeSound* s = entry(name);
    if (!s) return;
    ++plays_[std::string(name)];
    // Stops the shell's track with no fade before the mode's own starts, so the two do not
    // overlap.
    PauseMusic(0);
    if (SoundController* player = SoundController::Find()) player->PlayBackgroundMusic(info(*s));
}

void ModeSounds::PlayClock(bool fade) {
    withManager([fade](AudioManager& m) { m.PlayClockSFX(fade); });
}

void ModeSounds::StopClock(bool fade) {
    withManager([fade](AudioManager& m) { m.StopClockSFX(fade); });
}

void ModeSounds::PauseMusic(float fadeOut) {
    withManager([fadeOut](AudioManager& m) { m.PauseMusic(fadeOut); });
}

void ModeSounds::ResumeMusic(float fadeIn) {
    withManager([fadeIn](AudioManager& m) { m.ResumeMusic(fadeIn); });
}

void ModeSounds::ResetMusic() {
    withManager([](AudioManager& m) { m.ResetMusic(); });
}

int ModeSounds::PlayCount(std::string_view name) const {
    auto it = plays_.find(name);
    return it == plays_.end() ? 0 : it->second;
}

eng::Json ModeSounds::Report() const {
    eng::Json out = eng::Json::object();
    for (const auto& [name, n] : plays_)
        out[name] = n;
    return out;
}

const ModeSounds* ModeSounds::Of(const eng::Scene* scene) {
    return scene ? scene->findComponent<ModeSounds>(true) : nullptr;
}

} // namespace Quorrel::kit

#include "shell/sound/sound_set.h"

namespace Quorrel {

const std::vector<std::string_view>& SoundSetNames() {
    static const std::vector<std::string_view> names = {
        "music_loop",    "clock_tick",     "countdown_beep", "countdown_final", "time_countdown", "gunshot",
        "revolver_shot", "revolver_click", "crumble",        "crack_1",         "crack_2",        "crack_3",
        "glass_break",   "thud",           "cheer",          "scream",          "button_click",   "coin",
        "win_jingle",    "lose_sting",     "slap",           "whoosh",          "bite",           "rope_pull",
        "marble_hit",    "splash",         "turn_warning",   "revolver_spin",   "bullet_insert",
    };
    return names;
}

void AddSoundSet(eng::AudioClips& clips) {
    clips.add(soundset::musicLoop());
    clips.add(soundset::clockTick());
    clips.add(soundset::countdownBeep());
    clips.add(soundset::countdownFinal());
    clips.add(soundset::timeCountdown());
    clips.add(soundset::turnWarning());
    soundset::addEffects(clips);
}

} // namespace Quorrel

/*
 * Gathers the recipes' clips into one set and serves it through the bake cache. AddSoundSet asks
 * SoundSet for the clips, and bakedClips is given a maker that runs synthesize into a temporary
 * AudioClips and lists its contents by name. SoundSetNames is a separate hand-written list, so a
 * clip added to a recipe needs its name there too.
 */
#include "shell/sound/sound_set.h"

#include "engine/audio/clip_bake.h"

namespace Quorrel {

namespace {

// The layout of the kept clips; the build's identity already tells a changed recipe.
constexpr uint32_t kSoundSetVersion = 1;

void synthesize(eng::AudioClips& clips) {
    clips.add(soundset::musicLoop());
    clips.add(soundset::clockTick());
    clips.add(soundset::countdownBeep());
    clips.add(soundset::countdownFinal());
    clips.add(soundset::timeCountdown());
    clips.add(soundset::turnWarning());
    soundset::addEffects(clips);
}

} // namespace

const std::vector<std::string_view>& SoundSetNames() {
    // The views point at string literals, so they stay valid for the whole run.
    static const std::vector<std::string_view> names = {
        "music_loop",    "clock_tick",     "countdown_beep", "countdown_final", "time_countdown", "gunshot",
        "revolver_shot", "revolver_click", "crumble",        "crack_1",         "crack_2",        "crack_3",
        "glass_break",   "thud",           "cheer",          "scream",          "button_click",   "coin",
        "win_jingle",    "lose_sting",     "slap",           "whoosh",          "bite",           "rope_pull",
        "marble_hit",    "splash",         "turn_warning",   "revolver_spin",   "bullet_insert",
    };
    return names;
}

std::vector<eng::ClipRef> SoundSet() {
    return eng::bakedClips("sound_set", kSoundSetVersion, [] {
        eng::AudioClips made;
        synthesize(made);
        std::vector<eng::ClipRef> clips;
        for (const std::string& name : made.names())
            clips.push_back(made.find(name));
        return clips;
    });
}

void AddSoundSet(eng::AudioClips& clips) {
    // The returned vector lives until the loop ends, so its clips can be moved out.
    for (eng::ClipRef& clip : SoundSet())
        clips.add(std::move(clip));
}

} // namespace Quorrel

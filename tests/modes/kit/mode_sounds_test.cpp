// A mode's sound table: each sound played by name through the shell's sound player (its
// clip, its volume halved as every effect is, the pitch and the spatial blend asked for),
// every play counted for the driver, and PlayOne held to one start per interval.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "gameplay/gameplay_world.h"
#include "modes/kit/mode_sounds.h"
#include "shell/sound/sound_controller.h"
#include "shell/sound/sound_set.h"

namespace {

using Quorrel::kit::ModeSound;
using Quorrel::kit::ModeSounds;

constexpr ModeSound kTable[] = {{.name = "hit", .clip = "thud", .volume = 0.8f},
                                {.name = "scream", .clip = "scream", .volume = 1, .spatialBlend = 0.7f}};

struct Stage {
    gameplay_test::World w;
    Quorrel::SoundController* player = nullptr;
    ModeSounds* sounds = nullptr;
    Stage() {
        if (!eng::AudioClips::global().has("thud")) Quorrel::AddSoundSet(eng::AudioClips::global());
        player = Quorrel::BuildSoundController(*w.scene, nullptr);
        sounds = w.scene->create("GameController")->add<ModeSounds>(kTable);
    }
};

TEST(ModeSounds, ASoundPlaysByNameThroughTheSoundPlayerAndEveryPlayIsCounted) {
    Stage s;
    s.sounds->Play("hit", 1.2f, 0.5f);
    s.sounds->PlayAt("scream", {3, 0, 4});
    s.sounds->Play("no such sound");
    ASSERT_EQ(s.player->_audioSources.size(), 2u);
    const eng::AudioSource* hit = s.player->_audioSources[0].get();
    EXPECT_EQ(hit->clip, eng::AudioClips::global().find("thud"));
    EXPECT_FLOAT_EQ(hit->volume, 0.8f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(hit->pitch, 1.2f);
    EXPECT_FLOAT_EQ(hit->spatialBlend, 0);
    const eng::AudioSource* scream = s.player->_audioSources[1].get();
    EXPECT_FLOAT_EQ(scream->spatialBlend, 0.7f);
    EXPECT_EQ(scream->object()->position(), eng::Vec3(3, 0, 4));
    EXPECT_FLOAT_EQ(scream->pitch, 1) << "a reused source does not keep another sound's pitch";
    EXPECT_EQ(s.sounds->Report(), (eng::Json{{"hit", 1}, {"scream", 1}}));
}

TEST(ModeSounds, PlayOneStartsASoundAtMostOncePerIntervalOfGameTime) {
    Stage s;
    for (int frame = 0; frame < 30; ++frame) { // half a second
        s.sounds->PlayOne("hit", 0.1f);
        s.w.step();
    }
    // At 0, then at the first frame 0.1 s or more after each start: every seventh frame.
    EXPECT_EQ(s.sounds->PlayCount("hit"), 5);
}

} // namespace

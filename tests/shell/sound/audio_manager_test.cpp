#include "shell/sound/audio_manager.h"
#include <gtest/gtest.h>
#include "sound_fixture.h"
namespace {
using namespace soundtest;
TEST_F(SoundFixture, Smoke) { frames(2); EXPECT_TRUE(music().isPlaying()); }
}

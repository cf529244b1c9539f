// The scene's look: its fog, and its ambient light when it sets one, hold while the scene
// is loaded and give back what was there before when it goes.
#include <gtest/gtest.h>

#include "gameplay/gameplay_world.h"
#include "modes/kit/stage.h"

namespace {

TEST(SceneLook, HoldsItsFogAndAmbientWhileLoadedAndGivesTheWorldsBack) {
    gameplay_test::World w;
    eng::Lighting& light = w.render.lighting();
    const eng::Color sky = light.ambientSky, ground = light.ambientGround;
    const eng::Fog fog{
        .mode = eng::FogMode::Linear, .color = eng::Color::rgb(0x141c33), .start = 30, .end = 75};
    const Quorrel::kit::SceneAmbient night{.sky = eng::Color::rgb(0x6f7fb0),
                                           .ground = eng::Color::rgb(0x3a3440)};
    Quorrel::kit::SceneLook* look = Quorrel::kit::BuildSceneLook(*w.scene, fog, night);
    EXPECT_EQ(light.fog.end, 75);
    EXPECT_EQ(light.ambientSky, night.sky);
    EXPECT_EQ(light.ambientGround, night.ground);
    look->object()->setActive(false);
    EXPECT_EQ(light.ambientSky, sky);
    EXPECT_EQ(light.ambientGround, ground);

    Quorrel::kit::BuildSceneLook(*w.scene, fog); // fog alone: the ambient is left as it is
    EXPECT_EQ(light.ambientSky, sky);
}

} // namespace

/*
 * Ticks a whole engine to check that animators advance before component hooks run, and that they
 * follow scaled or real time as asked. A ramp clip turns elapsed time into yaw, which Reader
 * records in both update hooks. Deactivating the figure must take its animator out of the system's
 * count.
 */
#include <gtest/gtest.h>

#include "engine/anim/anim.h"

using namespace eng;

namespace {

// Reads the bone's yaw in onUpdate and onLateUpdate: the frame's pose must already be there.
struct Reader : ComponentOf<Reader> {
    SceneObject* bone = nullptr;
    // Starting at -1 shows when a hook did not run, since the expected yaw is 22.5.
    float seenInUpdate = -1, seenInLate = -1;
    void onUpdate(float) override { seenInUpdate = toEulerDegrees(bone->localRotation()).y; }
    void onLateUpdate(float) override { seenInLate = toEulerDegrees(bone->localRotation()).y; }
};

} // namespace

TEST(AnimationSystem, AdvancesAnimatorsOnScaledTimeBeforeGameCodeRuns) {
    Engine engine;
    AnimationSystem system(engine);
    SceneRegistry::global().add("AnimSystemTest", 0, [](Scene&) {});
    Scene* scene = engine.scenes().loadImmediate("AnimSystemTest");

    AnimLibrary lib;
    Clip ramp{.name = "Ramp", .length = 1.0f, .loop = false, .interpolation = Interpolation::Linear};
    // Yaw is 90 times the clip time, so a 0.25 s tick gives 22.5 degrees.
    ramp.tracks.push_back({"Bone", {{0, {0, 0, 0}, {}}, {1, {0, 90, 0}, {}}}, {}});
    finalizeClip(ramp);
    // The state names its clip by string, so the clip is added before the controller is built from
    // the library.
    lib.addClip(ramp);
    ControllerDef def{
        .name = "Sys",
        .layers = {{.name = "Base", .states = {{.name = "Ramp", .motions = {{.clip = "Ramp"}}}}}}};

    SceneObject* figure = scene->create("Figure");
    SceneObject* bone = figure->createChild("Bone");
    auto* reader = figure->add<Reader>();
    reader->bone = bone;
    auto* anim = figure->add<Animator>(Controller::build(def, lib));
    engine.tick(0.25f);
    EXPECT_EQ(system.animatorCount(), 1u);
    EXPECT_NEAR(reader->seenInUpdate, 22.5f, 0.1f);
    EXPECT_NEAR(reader->seenInLate, 22.5f, 0.1f);

    engine.time().timeScale = 0; // a paused game freezes scaled animation...
    engine.tick(0.25f);
    EXPECT_NEAR(anim->currentStateInfo(0).normalizedTime, 0.25, 1e-6);
    anim->useUnscaledTime = true; // ...but previews on real time go on
    // The time scale is still 0, so this second quarter can come only from real time.
    engine.tick(0.25f);
    EXPECT_NEAR(anim->currentStateInfo(0).normalizedTime, 0.5, 1e-6);

    figure->setActive(false);
    EXPECT_EQ(system.animatorCount(), 0u);
}

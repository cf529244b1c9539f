// Camera noise: silent at zero amplitude, bounded, smooth, repeatable, and driven by its
// two gains at run time.
#include <cmath>
#include <vector>

#include "camera_fixture.h"

namespace eng::test {
namespace {

// Checks camera noise both through a whole camera rig and on the component alone. The rig puts a
// noise component, with different amplitudes and frequencies on each axis, on a virtual camera
// pitched by 25 degrees. Recording steps the rig at 60 frames per second and reads the output
// camera after each step, so the tests see the shake that reaches the final pose. The virtual
// camera's own pose serves as the rest pose. The rig leaves both gains alone, so a test that sets
// neither runs on the component's defaults.
struct NoisyRig : CameraRig {
    VirtualCamera* v = nullptr;
    CameraNoise* noise = nullptr;
    explicit NoisyRig(uint32_t seed = 7) {
        v = vcam("Vcam", {0, 3, -6});
        v->object()->setEuler({25, 0, 0});
        noise = v->object()->add<CameraNoise>();
        noise->seed = seed;
        noise->positionAmplitude = {0.2f, 0.3f, 0.1f};
        noise->rotationAmplitude = {2, 1.5f, 1};
        noise->positionFrequency = {1.3f, 0.7f, 2.1f};
        noise->rotationFrequency = {0.9f, 1.7f, 3.1f};
    }
    struct Sample {
        Vec3 position;
        Quat rotation;
    };
    std::vector<Sample> record(int n) {
        std::vector<Sample> out;
        for (int i = 0; i < n; ++i) {
            frames(1, 1.0 / 60.0);
            out.push_back({cameraObject->position(), cameraObject->rotation()});
        }
        return out;
    }
};

TEST(CameraNoise, ZeroAmplitudeGainIsExactlyStill) {
    NoisyRig rig;
    rig.noise->amplitudeGain = 0;
    // A high frequency gain shows that amplitude alone decides the stillness. The comparisons
    // below are exact, so even a rounding residue would fail.
    rig.noise->frequencyGain = 10;
    const Vec3 restPos = rig.v->object()->position();
    const Quat restRot = rig.v->object()->rotation();
    for (const auto& s : rig.record(120)) {
        EXPECT_EQ(s.position, restPos);
        EXPECT_EQ(s.rotation, restRot);
    }
}

TEST(CameraNoise, ShakesWithinItsAmplitudeInTheCameraFrame) {
    NoisyRig rig;
    rig.noise->amplitudeGain = 0.5f;
    rig.noise->frequencyGain = 4;
    const Vec3 rest = rig.v->object()->position();
    const Quat restRot = rig.v->object()->rotation();
    Vec3 widest{0, 0, 0};
    for (const auto& s : rig.record(600)) {
        // Undoing the rest rotation lines each component up with the amplitude of its own axis. In
        // world space the pitch would mix y and z.
        const Vec3 local = glm::inverse(restRot) * (s.position - rest);
        for (int a = 0; a < 3; ++a) {
            // With a gain of 0.5 the limits are 0.1, 0.15 and 0.05; the small extra covers
            // rounding.
            EXPECT_LE(std::abs(local[a]), 0.5f * rig.noise->positionAmplitude[a] + 1e-5f);
            widest[a] = std::max(widest[a], std::abs(local[a]));
        }
        const Vec3 euler = toEulerDegrees(glm::inverse(restRot) * s.rotation);
        for (int a = 0; a < 3; ++a) {
            // A turn of -1 degree may come back as 359, so the angle is folded into -180 to 180
            // before it is compared.
            const float e = std::remainder(euler[a], 360.0f);
            EXPECT_LE(std::abs(e), 0.5f * rig.noise->rotationAmplitude[a] + 1e-2f) << "axis " << a;
        }
    }
    // It really moves, using a good part of its range on every axis.
    for (int a = 0; a < 3; ++a)
        EXPECT_GT(widest[a], 0.2f * 0.5f * rig.noise->positionAmplitude[a]) << "axis " << a;
}

TEST(CameraNoise, SameSeedSameShakeOtherSeedOtherShake) {
    NoisyRig a(7), b(7), c(8);
    const auto sa = a.record(90), sb = b.record(90), sc = c.record(90);
    float apart = 0;
    for (size_t i = 0; i < sa.size(); ++i) {
        EXPECT_EQ(sa[i].position, sb[i].position);
        EXPECT_EQ(sa[i].rotation, sb[i].rotation);
        // The largest gap over the 1.5 seconds counts, since two different shakes may still pass
        // close to each other in single frames.
        apart = std::max(apart, glm::length(sa[i].position - sc[i].position));
    }
    EXPECT_GT(apart, 0.02f);
}

TEST(CameraNoise, IsSmoothFrameToFrame) {
    // At 1 cycle per second no channel jumps by more than a small share of its range in
    // one 60 fps frame: the shake sways, it does not flicker.
    float biggest = 0, previous = CameraNoise::sample(3, 0, 0);
    for (int i = 1; i <= 6000; ++i) {
        const float s = CameraNoise::sample(3, 0, i / 60.0);
        EXPECT_LE(std::abs(s), 1.0f);
        biggest = std::max(biggest, std::abs(s - previous));
        previous = s;
    }
    EXPECT_LT(biggest, 0.15f);
}

TEST(CameraNoise, FrequencyGainSpeedsTheClockAndChangesWithoutAJump) {
    CameraNoise n;
    n.frequencyGain = 2;
    for (int i = 0; i < 30; ++i)
        n.advance(1.0f / 60.0f);
    // 30 steps of 1/60 s are 0.5 s, doubled by the gain to 1.0.
    EXPECT_NEAR(n.clock(), 1.0, 1e-6);
    // Raising the gain mid-run only speeds the clock on from where it is.
    const NoiseOffset before = n.offset();
    n.frequencyGain = 10;
    // A clock worked out as elapsed time times gain would leap from 1.0 to 5.0 here.
    EXPECT_EQ(n.offset().position, before.position);
    n.advance(0.001f);
    // 0.001 s at gain 10 adds 0.01 to the clock.
    EXPECT_NEAR(n.clock(), 1.01, 1e-6);
    EXPECT_LT(glm::length(n.offset().position - before.position), 0.02f);
}

TEST(CameraNoise, AShakeTweenedUpAndDownEndsStillAgain) {
    NoisyRig rig;
    rig.noise->amplitudeGain = 0;
    const Vec3 rest = rig.v->object()->position();
    rig.record(10);
    EXPECT_EQ(rig.cameraPosition(), rest);
    rig.noise->amplitudeGain = 0.5f;
    rig.noise->frequencyGain = 10;
    float moved = 0;
    for (const auto& s : rig.record(12))
        moved = std::max(moved, glm::length(s.position - rest));
    EXPECT_GT(moved, 0.01f);
    rig.noise->amplitudeGain = 0;
    // One frame at zero gain must be enough: nothing of the shake may linger or fade out.
    rig.record(1);
    EXPECT_EQ(rig.cameraPosition(), rest);
}

} // namespace
} // namespace eng::test

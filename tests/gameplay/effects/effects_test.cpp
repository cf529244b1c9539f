// The shared effects: gun and bullet flight, pooled bullet impacts, the camera director
// and the blood pool.
#include <gtest/gtest.h>

#include "data/log_capture.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/pool.h"
#include "engine/core/resources.h"
#include "engine/render/components.h"
#include "engine/ui/image.h"
#include "gameplay/effects/blood.h"
#include "gameplay/effects/bullet_impact.h"
#include "gameplay/effects/camera_controller.h"
#include "gameplay/effects/gun_controller.h"
#include "gameplay/effects/impact.h"
#include "gameplay/gameplay_world.h"

using namespace Quorrel;
using eng::Vec3;

namespace {

// Fires bullets, spawns impacts, drives the camera and spills blood in a small world without
// gravity, then steps frames of 1/60 s and checks what has changed by then. The fixture wires a
// gun whose muzzle is the object carrying the flash particles, plus one bullet made from its
// template that the shooting tests reuse. Since outcomes depend on elapsed time, the frame counts
// are chosen to land just before or after a moment of interest. The shake and flash tests at the
// end build a world of their own instead of using the fixture.
struct EffectsTest : ::testing::Test {
    gameplay_test::World world;
    GunController* gun = nullptr;
    MissleController* bullet = nullptr;

    void SetUp() override {
        eng::SceneObject* g = world.scene->create("Gun");
        g->setPosition({0, 1.5f, 0});
        eng::SceneObject* muzzle = g->createChild("Muzzle");
        muzzle->setLocalPosition({0, 0, 0.5f});
        gun = g->add<GunController>();
        auto* flash = muzzle->add<eng::ParticleSystem>();
        // With automatic play and looping off, a flash seen later must come from the shot and not
        // from the object being enabled.
        flash->playOnEnable = false;
        flash->loop = false;
        flash->burst = 6;
        gun->gunFX = flash;
        bullet = world.scene->instantiate(*eng::Resources::global().loadTemplate(effects::Bullet))
                     ->get<MissleController>();
    }
};

} // namespace

TEST_F(EffectsTest, BulletFired250UnitsArrivesAfterHalfASecondAndDisappears) {
    // The flash's object doubles as the muzzle: the gun sits at y = 1.5 and the child 0.5 ahead,
    // so the flight starts at (0, 1.5, 0.5).
    const Vec3 muzzle = gun->gunFX->object()->position();
    const Vec3 target = muzzle + Vec3(0, 0, 250);
    ASSERT_FALSE(bullet->object()->activeSelf());
    eng::SceneObject* shot = gun->Shoot(*bullet, target);
    ASSERT_EQ(shot, bullet->object());
    EXPECT_TRUE(shot->activeSelf());
    EXPECT_EQ(shot->position(), muzzle);
    EXPECT_NEAR(glm::dot(shot->forward(), Vec3(0, 0, 1)), 1.0f, 1e-5f) << "the bullet looks at its target";
    EXPECT_TRUE(gun->gunFX->isPlaying() || !gun->gunFX->particles().empty()) << "the muzzle flashes";

    world.step(15); // 0.25 s
    EXPECT_TRUE(shot->activeSelf());
    // The bounds are wide on purpose: halfway through the time the bullet must have left the
    // muzzle and not yet arrived, but no exact speed curve is demanded.
    const float z = shot->position().z - muzzle.z;
    EXPECT_GT(z, 10);
    EXPECT_LT(z, 249);
    world.step(14); // 29 frames: just short of half a second
    EXPECT_TRUE(shot->activeSelf());
    // That makes 31 frames, 0.517 s, after 29 frames at 0.483 s left the bullet still flying.
    world.step(2); // past 0.5 s
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_NEAR(glm::distance(shot->position(), target), 0, 1e-3f);
}

TEST_F(EffectsTest, ReFiringABulletInFlightStartsOverAndOnlyTheNewFlightEndsIt) {
    const Vec3 muzzle = gun->gunFX->object()->position();
    // At the same 500 units a second as the long shot, 100 units take 0.2 s, or 12 frames.
    gun->Shoot(*bullet, muzzle + Vec3(0, 0, 100)); // 0.2 s
    world.step(6);
    gun->Shoot(*bullet, muzzle + Vec3(0, 0, 250)); // 0.5 s from now
    EXPECT_EQ(bullet->object()->position(), muzzle);
    // The first flight had 6 of its 12 frames left when it was replaced, so an end left over from
    // it would switch the bullet off within this step.
    world.step(12); // the first flight would have ended here
    EXPECT_TRUE(bullet->object()->activeSelf());
    // Now 32 frames after the second shot, just past its 30, so the new flight must have ended at
    // its own target.
    world.step(20);
    EXPECT_FALSE(bullet->object()->activeSelf());
    EXPECT_NEAR(bullet->object()->position().z, muzzle.z + 250, 1e-3f);
}

TEST_F(EffectsTest, ShootingWithoutAMuzzleIsReported) {
    gun->gunFX = nullptr;
    LogCapture log;
    EXPECT_EQ(gun->Shoot(*bullet, {0, 0, 10}), nullptr);
    EXPECT_TRUE(log.contains("no muzzle"));
    EXPECT_FALSE(bullet->object()->activeSelf());
}

TEST_F(EffectsTest, DestroyedBulletMidFlightIsLeftAlone) {
    gun->Shoot(*bullet, {0, 1.5f, 200});
    world.step(3);
    // Queued through the engine while the flight is still under way: 200 units take about 24
    // frames and only 3 have passed.
    world.scene->engine().queueDestroy(bullet->object());
    world.step(40); // the flight must not write into the destroyed bullet
    SUCCEED();
}

TEST_F(EffectsTest, PooledImpactsPlayARandomClipEachTimeTheyComeBack) {
    const eng::SceneObject* tmpl = eng::Resources::global().loadTemplate(effects::BulletImpact);
    ASSERT_NE(tmpl, nullptr);
    // A mode's pool: the template with its clips authored.
    std::unique_ptr<eng::SceneObject> authored = tmpl->clone();
    auto* impactDef = authored->get<BulletImpact>();
    // Short clips of one level each: the first sample out names the clip and shows the volume.
    impactDef->sfx = {eng::AudioClip::mono("hit_a", std::vector<float>(240, 0.5f)),
                      eng::AudioClip::mono("hit_b", std::vector<float>(240, -0.5f))};
    impactDef->minVolume = 0.4f, impactDef->maxVolume = 0.7f, impactDef->minPitch = 0.9f,
    impactDef->maxPitch = 1.1f;
    // The pool is given the authored copy rather than the shared template, so the test clips and
    // ranges stay out of the global resource. The copy is declared first and therefore outlives
    // the pool.
    eng::SpawnPool pool(*world.scene, *authored, nullptr);

    // Checks that the voice is playing with values inside the authored ranges, then steps one
    // frame and listens to the output. A fatal check in here leaves only the lambda, and the
    // calling test goes on.
    auto expectPlayed = [&](eng::AudioSource& voice) {
        EXPECT_TRUE(voice.isPlaying());
        EXPECT_GE(voice.volume, 0.4f);
        EXPECT_LE(voice.volume, 0.7f);
        EXPECT_GE(voice.pitch, 0.9f);
        EXPECT_LE(voice.pitch, 1.1f);
        ASSERT_NE(voice.clip, nullptr);
        EXPECT_TRUE(voice.clip->name() == "hit_a" || voice.clip->name() == "hit_b");
        world.step();
        float first = 0;
        // Skips leading silence by stopping at the first sample that is not zero; if all those
        // read are silent, first stays 0.
        for (size_t i = 0; i < world.audio.nullDevice()->lastOutput().size() && first == 0; i += 2)
            first = world.audio.nullDevice()->lastOutput()[i];
        // At a volume of 0.6, hit_a should come out as 0.5 * 0.6 = 0.3 and hit_b as -0.3. Silence
        // fails, since the quietest allowed level is 0.5 * 0.4 = 0.2.
        EXPECT_NEAR(first, (voice.clip->name() == "hit_a" ? 0.5f : -0.5f) * voice.volume, 1e-4f) << "heard";
    };
    eng::SceneObject* first = pool.spawn({1, 0, 1}, eng::Quat(1, 0, 0, 0));
    auto* voice = first->get<eng::AudioSource>();
    expectPlayed(*voice);
    world.step(45); // the impact switches itself off after 0.6 s
    EXPECT_FALSE(first->activeSelf());
    eng::SceneObject* again = pool.spawn({2, 0, 2}, eng::Quat(1, 0, 0, 0));
    EXPECT_EQ(again, first) << "the pool reuses the finished impact";
    EXPECT_EQ(pool.spawnedCount(), 1u);
    // The voice pointer from the first spawn still serves, because the pool handed back the same
    // object; pitch, volume and clip are checked afresh.
    expectPlayed(*voice);
    // A second impact while the first still shows gets an object of its own.
    EXPECT_NE(pool.spawn({3, 0, 3}, eng::Quat(1, 0, 0, 0)), first);
}

TEST_F(EffectsTest, ImpactWithoutClipsOrVoicePlaysNothing) {
    eng::SceneObject* o =
        world.scene->instantiate(*eng::Resources::global().loadTemplate(effects::BulletImpact));
    o->setActive(true);
    EXPECT_FALSE(o->get<eng::AudioSource>()->isPlaying());
    eng::SceneObject* silent = world.scene->create("Silent");
    // Switched off before the component is added, so the clips are already in place when
    // activation runs.
    silent->setActive(false);
    silent->add<BulletImpact>()->sfx = {eng::AudioClip::mono("hit", std::vector<float>(240, 0.5f))};
    silent->setActive(true); // clips but no voice: nothing, no error
    SUCCEED();
}

TEST_F(EffectsTest, CameraControllerPointsItsVirtualCameraAtTheTarget) {
    // Has to come before the first call to I(), which is expected to bring the instance into
    // being; the second call must return that same one.
    EXPECT_FALSE(CameraController::IsInstanceValid());
    CameraController* cc = CameraController::I();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(CameraController::I(), cc);
    Character* c = world.spawn();
    cc->Init(c->RigidbodyTransform());
    ASSERT_NE(cc->virtualCamera.get(), nullptr);
    EXPECT_EQ(cc->virtualCamera->follow.get(), c->RigidbodyTransform());
    EXPECT_EQ(cc->virtualCamera->lookAt.get(), c->RigidbodyTransform());
    Character* other = world.spawn({3, 0, 0});
    cc->SetFollow(other->RigidbodyTransform());
    EXPECT_EQ(cc->virtualCamera->follow.get(), other->RigidbodyTransform());
}

TEST_F(EffectsTest, CameraControllerMovesAndZoomsTheMainCamera) {
    eng::SceneObject* main = world.scene->create("Main Camera");
    auto* camera = main->add<eng::Camera>();
    // Starts at 60 so that the 35 read later can only have come from the virtual camera.
    camera->fieldOfView = 60;
    Character* c = world.spawn({4, 0, 6});
    CameraController* cc = CameraController::I();
    // Assigned by hand before Init, so that the field of view and the offset are set by the time
    // the target is taken up.
    cc->virtualCamera = cc->object()->get<eng::VirtualCamera>();
    ASSERT_NE(cc->virtualCamera.get(), nullptr);
    cc->virtualCamera->fieldOfView = 35;
    // With the character at (4, 0, 6) this puts the camera at (4, 0 + 5, 6 - 10) = (4, 5, -4), the
    // point checked below.
    cc->virtualCamera->followOffset = {0, 5, -10};
    cc->Init(c->RigidbodyTransform());
    ASSERT_NE(main->get<eng::CameraBrain>(), nullptr) << "Init gives the main camera a brain";
    world.step();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35);
    // A target picked up after none is framed at once: the camera sits at its offset.
    EXPECT_NEAR(glm::distance(main->position(), Vec3(4, 5, -4)), 0, 1e-3f);
    // A second Init keeps the one brain.
    cc->Init(c->RigidbodyTransform());
    std::vector<eng::CameraBrain*> brains;
    world.scene->findComponents(brains, true);
    EXPECT_EQ(brains.size(), 1u);
}

TEST_F(EffectsTest, BloodSpraysAndAPoolSpreadsUnderTheBody) {
    Character* c = world.spawn({2, 0, 3});
    c->Init();
    world.step();
    ASSERT_TRUE(BloodEffects::Spawn(*world.scene, *c, {0, 0, 1}, 0, 0.5f));
    // Counts root objects by exact name; the comparison adds 1 or 0. An effect parented under
    // another object would not be counted.
    auto count = [&](const char* name) {
        int n = 0;
        for (size_t i = 0; i < world.scene->rootCount(); ++i)
            n += world.scene->root(i)->name() == name;
        return n;
    };
    EXPECT_EQ(count("BloodSpray"), 1);
    EXPECT_EQ(count("BloodPool"), 0);
    // 32 frames are 0.53 s, just past the 0.5 passed to Spawn, so the pool has appeared by now but
    // has hardly begun to spread.
    world.step(32);
    ASSERT_EQ(count("BloodPool"), 1);
    const BloodPool* pool = world.scene->findComponent<BloodPool>();
    EXPECT_NEAR(pool->object()->position().x, 2, 0.05f);
    EXPECT_NEAR(pool->object()->position().z, 3, 0.05f);
    const float early = pool->currentRadius();
    world.step(60);
    const float later = pool->currentRadius();
    EXPECT_GT(later, early);
    // Together with the 60 frames before, the pool has had at least 3 s to grow and must have
    // settled at its full radius.
    world.step(120);
    EXPECT_NEAR(pool->currentRadius(), pool->radius, 1e-3f);
}

TEST(Impact, AShakeMovesTheViewNotTheCameraAndDiesAwayEvenThroughAHitStop) {
    gameplay_test::World world;
    eng::SceneObject* o = world.scene->create("Main Camera");
    o->setPosition({0, 2, -5});
    auto* cam = o->add<eng::Camera>();
    world.step();
    // Taken after a first frame and before the shake, as the reference for both the movement and
    // the exact return to rest.
    const eng::Mat4 still = cam->viewMatrix();
    Impact::Shake(world.engine, {.strength = 1, .seconds = 0.25f});
    Impact::HitStop(world.engine, 6); // the blow's hit stop: the shake goes on through it
    float moved = 0;
    for (int i = 0; i < 6; ++i) {
        world.step();
        const eng::Mat4 v = cam->viewMatrix();
        // Keeps the largest shift over the loop, since a single frame of a shake may pass close to
        // zero. A view matrix's translation depends on both the camera's place and its turn, so
        // either would show here.
        moved = std::max(moved, glm::length(eng::Vec3(v[3]) - eng::Vec3(still[3])));
    }
    // The last of the six frames still has a zero time step, so the hit stop lasted to the end of
    // the loop and the shake cannot have been running on game time.
    EXPECT_FLOAT_EQ(world.engine.time().deltaTime, 0);
    EXPECT_GT(moved, 0.005f);
    EXPECT_LT(moved, 2 * Impact::ShakeDef::kPosition);
    EXPECT_EQ(o->position(), Vec3(0, 2, -5)); // the camera's own pose is untouched
    // A weaker one meanwhile does not cut it short; a stronger one takes over.
    auto* shaker = o->get<Impact::CameraShaker>();
    ASSERT_NE(shaker, nullptr);
    // Asks for 2 s, so had it replaced the stronger shake or waited behind it, shaking() would
    // still be true after the next ten frames.
    Impact::Shake(world.engine, {.strength = 0.1f, .seconds = 2});
    world.step(10); // 0.27 s since the first: over, the weak one dropped
    EXPECT_FALSE(shaker->shaking());
    EXPECT_EQ(cam->viewMatrix(), still);
    // The very request that was dropped before is taken now, because no stronger shake is running.
    Impact::Shake(world.engine, {.strength = 0.1f, .seconds = 2});
    EXPECT_TRUE(shaker->shaking());
}

TEST(Impact, AFlashCoversTheScreenAndFadesOutOfTheWay) {
    gameplay_test::World world;
    Impact::Flash(world.engine, {1, 0.2f, 0.2f, 0.6f}, 0.2f);
    auto* flash = world.scene->findComponent<Impact::ScreenFlash>(true);
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->object()->activeSelf());
    const auto* img = flash->object()->get<eng::UIImage>();
    float first = 0;
    world.step();
    first = img->color.a;
    // One frame into a flash of 0.2 s the alpha may have faded a little from its 0.6, but must
    // still be above half of that.
    EXPECT_GT(first, 0.3f);
    EXPECT_LE(first, 0.6f);
    // Seven frames in all, 0.117 s: still inside the 0.2 s, so this catches the fade part way.
    world.step(6);
    EXPECT_LT(img->color.a, first);
    // Seventeen frames in all, 0.283 s, so the flash is over and its object must have switched
    // itself off.
    world.step(10);
    EXPECT_FALSE(flash->object()->activeSelf()); // nothing drawn between flashes
    Impact::Flash(world.engine);
    EXPECT_EQ(world.scene->findComponent<Impact::ScreenFlash>(true), flash); // one layer, reused
    EXPECT_TRUE(flash->object()->activeSelf());
}

// Character: dressing by the player's choice, movement and state queries, hits, deaths
// and sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components.h"
#include "gameplay/avatar/avatar_texture.h"
#include "gameplay/character/stand_in_puppet.h"
#include "gameplay/gameplay_world.h"
#include "shell/sound/audio_manager.h"

using namespace Quorrel;
using eng::Vec3;

namespace {

struct CharacterTest : ::testing::Test {
    gameplay_test::World world;

    StandInPuppet& puppetOf(Character& c) { return *dynamic_cast<StandInPuppet*>(c.Puppet()); }
    // Returns the texture itself, so tests can compare it by pointer with the one the shared store
    // holds for a skin and outfit.
    std::shared_ptr<eng::Image> bodyTexture(Character& c) {
        return c.figure()->findChild("Body")->get<eng::MeshRenderer>()->material->texture;
    }
    // Spawned characters have no voice of their own here, so a test that wants to hear something
    // calls this before it triggers the sound.
    eng::AudioSource* giveVoice(Character& c) {
        auto* voice = c.object()->add<eng::AudioSource>();
        c.audioSource = voice;
        return voice;
    }
    // The left channel of the frame just mixed.
    std::vector<float> heard() {
        // The output is interleaved stereo, so every second sample belongs to the left channel. It
        // covers the last mix only: step the world first, then listen.
        const auto out = world.audio.nullDevice()->lastOutput();
        std::vector<float> left;
        for (size_t i = 0; i < out.size(); i += 2)
            left.push_back(out[i]);
        return left;
    }
    // The first sounding sample of the frame just mixed (0 when silent).
    float firstSound() {
        // Zero stands for silence, which is why the test clips hold non-zero values throughout.
        for (float v : heard())
            if (v != 0) return v;
        return 0;
    }
};

// A short clip of one constant value: its sign names it, its level shows the volume.
eng::ClipRef level(const char* name, float value) {
    // 240 samples in 5 ms means 48 kHz. That is shorter than a frame of 1/60 s, about 16.7 ms, so
    // a clip is over before the next frame is mixed.
    return eng::AudioClip::mono(name, std::vector<float>(240, value)); // 5 ms
}

} // namespace

// --- skin choice

struct SkinCase {
    const char* name;
    bool isPlayer;
    int currentSkin;
    ModeName mode;
    int ownSkin; // the bot's own skin
    int wornSkin;
};

class SkinChoice : public CharacterTest, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(SkinChoice, OnOutfitChangedWearsTheRightSkinInThePlayersOutfit) {
    const SkinCase k = GetParam();
    world.shell->userData.setCurrentSkinId(k.currentSkin);
    world.shell->userData.setCurrentOutfit(4);
    // The mode is a static member and not part of the fixture, so each case sets it for itself.
    GameManager::currentMode = k.mode;
    Character* c = world.spawn();
    c->isPlayer = k.isPlayer;
    // Only the configuration is set, nothing is dressed yet; the texture checked below has to come
    // from OnOutfitChanged.
    c->skinConfig = gameplay_test::authoredSkins().GetSkin(k.ownSkin);
    c->OnOutfitChanged();
    EXPECT_EQ(c->skinConfig.id, k.wornSkin);
    // Bots keep their own skin but wear the outfit from the player's record too, hence outfit 4 in
    // every case.
    EXPECT_EQ(bodyTexture(*c), AvatarTextures::global().atlasFor(k.wornSkin, 4));
}

// Skin 13 turns into 20 only when all three hold: the character is the player, the record says 13
// and the mode is the shooter. Each other case breaks one of them. The player cases start from
// skin 0, so they also show that the record replaces what the character had. The names become part
// of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinChoice,
    ::testing::Values(SkinCase{"ClassicInTheShooterWearsTheHunter", true, 13, ModeName::MissionShooter, 0,
                               20},
                      SkinCase{"ClassicElsewhereStaysClassic", true, 13, ModeName::RedLightGreenLight, 0, 13},
                      SkinCase{"ClassicInTheFinalRound", true, 13, ModeName::FinalRound, 0, 13},
                      SkinCase{"OtherSkinInTheShooterStays", true, 14, ModeName::MissionShooter, 0, 14},
                      SkinCase{"BotKeepsItsOwnSkin", false, 13, ModeName::MissionShooter, 16, 16},
                      SkinCase{"BotOnTheClassicSkin", false, 13, ModeName::MissionShooter, 13, 13}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CharacterTest, EnabledAvatarsReDressWhenTheOutfitChanges) {
    Character* on = world.spawn();
    Character* off = world.spawn();
    on->SetSkin(gameplay_test::authoredSkins().GetSkin(17));
    off->SetSkin(gameplay_test::authoredSkins().GetSkin(17));
    // Switched off after it was dressed, so it keeps the clothes it has: the event must pass over
    // it and leave outfit 0 on.
    off->object()->setActive(false);
    world.shell->userData.setCurrentOutfit(2);
    // The event carries no outfit. Listeners read it from the record, so the record has to be
    // changed before the event is raised.
    GameManager::onOutfitChanged.invoke();
    EXPECT_EQ(bodyTexture(*on), AvatarTextures::global().atlasFor(17, 2));
    EXPECT_EQ(bodyTexture(*off), AvatarTextures::global().atlasFor(17, 0));
}

TEST_F(CharacterTest, DestroyedAvatarsLeaveTheOutfitEvent) {
    Character* gone = world.spawn();
    Character* kept = world.spawn();
    kept->SetSkin(gameplay_test::authoredSkins().GetSkin(12));
    world.engine.queueDestroy(gone->object());
    // Destruction is only queued above and takes place in this step; after it, gone must not be
    // used.
    world.step();
    world.shell->userData.setCurrentOutfit(3);
    GameManager::onOutfitChanged.invoke(); // must not reach the destroyed avatar
    EXPECT_EQ(bodyTexture(*kept), AvatarTextures::global().atlasFor(12, 3));
}

TEST_F(CharacterTest, WithoutAShellThePlayerWearsAFreshRecordsSkinAndOutfit) {
    // Values unlike the defaults, so a skin or outfit remembered from the destroyed shell would
    // show up below.
    world.shell->userData.setCurrentSkinId(16);
    world.shell->userData.setCurrentOutfit(5);
    world.engine.queueDestroy(world.shell->object());
    world.step();
    // The fallback is reached only when no manager can be found, so this is checked before the
    // character is spawned.
    ASSERT_EQ(GameManager::Find(), nullptr);
    Character* c = world.spawn();
    c->isPlayer = true;
    c->OnOutfitChanged();
    EXPECT_EQ(c->skinConfig.id, 13);
    EXPECT_EQ(bodyTexture(*c), AvatarTextures::global().atlasFor(13, 0));
}

// --- state queries

struct MovingCase {
    const char* name;
    Vec3 velocity;
    const char* state; // animation state on layer 0
    bool moving;
};

class Moving : public CharacterTest, public ::testing::WithParamInterface<MovingCase> {};

TEST_P(Moving, IsMovingByBodySpeedThenByClip) {
    const MovingCase k = GetParam();
    Character* c = world.spawn();
    c->Init();
    world.step();
    c->PlayAnimName(k.state);
    world.step();
    // Set after the last step, so gravity and the solver cannot change the value before IsMoving
    // reads it.
    c->charRigidbody->setVelocity(k.velocity);
    EXPECT_EQ(c->IsMoving(), k.moving) << "clip " << c->animator()->currentClipName(0);
}

// The limit lies between 0.29 and 0.31 and holds for each axis apart, in either direction: the
// slow case has a total speed of about 0.5 and still counts as standing. A body at rest counts as
// moving when its clip is a moving one, such as running or pulling the rope.
INSTANTIATE_TEST_SUITE_P(Cases, Moving,
                         ::testing::Values(MovingCase{"StillStand", {0, 0, 0}, "Idle", false},
                                           MovingCase{"DriftingStandX", {0.31f, 0, 0}, "Idle", true},
                                           MovingCase{"DriftingStandBackZ", {0, 0, -0.35f}, "Idle", true},
                                           MovingCase{"FallingStand", {0, -0.5f, 0}, "Idle", true},
                                           MovingCase{
                                               "SlowOnEveryAxis", {0.29f, -0.29f, 0.29f}, "Idle", false},
                                           MovingCase{"StillButRunning", {0, 0, 0}, "Run", true},
                                           MovingCase{"StillPullingRope", {0, 0, 0}, "Pull_Rope_1", true}),
                         [](const auto& param) { return std::string(param.param.name); });

struct RunCase {
    const char* name;
    BalanceState balance;
    const char* state;
    bool canRun;
};

class CanRun : public CharacterTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(CanRun, OnlyWhileOffBalanceAndNotInAGetUpClip) {
    const RunCase k = GetParam();
    Character* c = world.spawn();
    c->Init();
    c->PlayAnimName(k.state);
    world.step();
    // Set after the step, so a frame of the puppet's own cannot replace the state before CanRun is
    // asked.
    puppetOf(*c).setBalanceState(k.balance);
    EXPECT_EQ(c->CanRun(), k.canRun);
}

// Both conditions are needed. Balanced says no whatever the clip, while a get-up clip says no even
// when the figure is unpinned, as the last case shows. The GetUp state alone does not block: with
// the falling clip the answer is yes.
INSTANTIATE_TEST_SUITE_P(Cases, CanRun,
                         ::testing::Values(RunCase{"BalancedRunner", BalanceState::Balanced, "Run", false},
                                           RunCase{"BalancedIdle", BalanceState::Balanced, "Idle", false},
                                           RunCase{"Unpinned", BalanceState::Unpinned, "Run", true},
                                           RunCase{"GettingUp", BalanceState::GetUp, "Falling", true},
                                           RunCase{"GetUpProne", BalanceState::GetUp, "GetUpProne", false},
                                           RunCase{"GetUpSupine", BalanceState::Unpinned, "GetUpSupine2",
                                                   false}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- life

TEST_F(CharacterTest, RespawnTeleportsAliveAndKinematicIntoIdle) {
    Character* c = world.spawn();
    StandInPuppet& p = puppetOf(*c);
    // Mode, life and clip are all put into states that Respawn has to undo, so none of the checks
    // can pass merely because nothing changed.
    p.setMode(PuppetMode::Active);
    p.kill();
    c->PlayAnimName("Run");
    const eng::Quat turn = eng::eulerDegrees({0, 90, 0});
    c->Respawn({3, 0, 4}, turn);
    EXPECT_EQ(p.state(), PuppetState::Alive);
    EXPECT_EQ(p.mode(), PuppetMode::Kinematic);
    EXPECT_NEAR(glm::distance(c->RigidbodyTransform()->position(), Vec3(3, 0, 4)), 0, 1e-4f);
    const eng::AnimatorStateInfo info = c->animator()->currentStateInfo(0);
    EXPECT_EQ(info.name, "Idle");
    // Idle is entered a tenth of the way in. No frame has run since, so the time can be compared
    // almost exactly.
    EXPECT_NEAR(info.normalizedTime, 0.1, 1e-6);

    c->StartRun();
    EXPECT_EQ(p.mode(), PuppetMode::Active);
    // Unlike Respawn, this leaves the puppet disabled; a caller that wants it to follow the
    // animation has to call SetKinematic afterwards.
    c->RespawnWithoutAnim({0, 0, 0}, eng::Quat(1, 0, 0, 0));
    EXPECT_EQ(p.mode(), PuppetMode::Disabled);
    c->SetKinematic();
    EXPECT_EQ(p.mode(), PuppetMode::Kinematic);
}

TEST_F(CharacterTest, InitDropsEarlierCollisionListenersAndFindsTheHitReaction) {
    Character* c = world.spawn({1, 0, 2});
    // Added before Init, because Init is what looks the component up and stores it.
    c->object()->add<HitReaction>();
    c->Init();
    EXPECT_EQ(puppetOf(*c).listenerClears(), 1);
    EXPECT_NE(c->hitReaction.get(), nullptr);
    // Init must leave the body where it was spawned.
    EXPECT_NEAR(glm::distance(c->RigidbodyTransform()->position(), Vec3(1, 0, 2)), 0, 1e-4f);
}

TEST_F(CharacterTest, HitStrikesTheTwoMusclesAndKnocksTheFigureOver) {
    Character* c = world.spawn();
    c->Init();
    c->Hit({0, 0, 300});
    const auto& hits = puppetOf(*c).hits();
    // Guards the two indexed reads below, and also shows that Hit touches no other muscle.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].muscle, 7);
    EXPECT_EQ(hits[1].muscle, 11);
    for (const auto& h : hits) {
        EXPECT_FLOAT_EQ(h.unpin, 2);
        EXPECT_EQ(h.force, Vec3(0, 0, 300));
        // Each blow lands at the muscle's own position, and the force given to Hit arrives
        // unscaled.
        EXPECT_EQ(h.point, puppetOf(*c).musclePosition(h.muscle));
    }
    EXPECT_EQ(puppetOf(*c).balanceState(), BalanceState::Unpinned);
    // CanRun also looks at the clip, so a falling clip is played to leave the balance lost through
    // Hit as the deciding factor.
    c->PlayAnimName("Falling");
    world.step();
    EXPECT_TRUE(c->CanRun());
}

TEST_F(CharacterTest, DeadEffectKillsScreamsAndFlingsEveryMuscle) {
    Character* c = world.spawn();
    eng::AudioSource* voice = giveVoice(*c);
    c->sfx = {level("scream", 0.4f)};
    c->Init();
    c->DeadEffect({1, 0, 0});
    StandInPuppet& p = puppetOf(*c);
    EXPECT_EQ(p.state(), PuppetState::Dead);
    // One blow per muscle, recorded in index order. The direction is multiplied by 800, so (1, 0,
    // 0) becomes a force of (800, 0, 0).
    ASSERT_EQ(int(p.hits().size()), p.muscleCount());
    // Hit uses muscle 11, so a puppet needs at least twelve muscles.
    EXPECT_GE(p.muscleCount(), 12);
    for (int i = 0; i < p.muscleCount(); ++i) {
        EXPECT_EQ(p.hits()[size_t(i)].muscle, i);
        EXPECT_FLOAT_EQ(p.hits()[size_t(i)].unpin, 10);
        EXPECT_EQ(p.hits()[size_t(i)].force, Vec3(800, 0, 0));
    }
    EXPECT_TRUE(voice->isPlaying());
    world.step();
    // The volume is chosen at play time, so the expected level is read from the voice: at volume
    // 0.75 a clip of 0.4 is heard at 0.3.
    EXPECT_NEAR(firstSound(), 0.4f * voice->volume, 1e-4f) << "the scream is heard";
    // Respawn brings the dead back.
    c->Respawn({0, 0, 0}, eng::Quat(1, 0, 0, 0));
    EXPECT_EQ(p.state(), PuppetState::Alive);
}

TEST_F(CharacterTest, RandomBodyPartIsOneOfTheMusclesBones) {
    Character* c = world.spawn();
    // A fixed seed makes the draws repeat from run to run, so the count at the end cannot fail by
    // chance.
    eng::Random::global().seed(7);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const eng::SceneObject* part = c->GetRandomBodyPart();
        ASSERT_NE(part, nullptr);
        ASSERT_TRUE(part->isChildOf(c->figure()));
        seen.insert(part->name());
    }
    // Equality works both ways: 200 draws must reach every muscle, and nothing that is not a
    // muscle may be returned. It relies on the muscles' bones having different names.
    EXPECT_EQ(int(seen.size()), puppetOf(*c).muscleCount());
}

// --- sounds

TEST_F(CharacterTest, ScreamingAndCongraWithoutVoiceOrClipsDoNothing) {
    Character* c = world.spawn();
    c->Screaming(); // no audio source at all
    c->Congra();
    eng::AudioSource* voice = giveVoice(*c);
    // Below the range checked further down, so the voice can only pass if its volume was drawn
    // anew, which happens even when there is no clip to play.
    voice->volume = 0.2f;
    c->Screaming(); // empty clip lists
    c->Congra();
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_GE(voice->volume, 0.5f);
    EXPECT_LE(voice->volume, 1.0f);
    world.step();
    EXPECT_EQ(firstSound(), 0);
}

TEST_F(CharacterTest, CongraPlaysOneCheerAtARandomVolume) {
    Character* c = world.spawn();
    eng::AudioSource* voice = giveVoice(*c);
    // Opposite signs tell the two cheers apart while their equal size still shows the volume.
    c->congraSfx = {level("cheer_a", 0.4f), level("cheer_b", -0.4f)};
    int a = 0, b = 0;
    for (int i = 0; i < 40; ++i) {
        c->Congra();
        world.step(); // each cheer is over within the frame
        const float v = firstSound();
        ASSERT_NE(v, 0) << "cheer " << i << " is heard";
        EXPECT_NEAR(std::abs(v), 0.4f * voice->volume, 1e-4f);
        // The volume is never below one half, so no cheer is quieter than 0.4 times 0.5, or 0.2.
        EXPECT_GE(std::abs(v), 0.4f * 0.5f - 1e-4f);
        (v > 0 ? a : b)++;
    }
    // No seed is set here, but with an even pick the chance that 40 draws all give the same cheer
    // is negligible.
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_EQ(voice->clip, nullptr) << "one-shots leave the source's own clip alone";
}

TEST_F(CharacterTest, TheSoundSettingSilencesScreams) {
    AudioManager* manager = BuildAudioManager(
        *world.scene, AudioManagerDef{.mainMusicClip = "", .clockClip = "", .timeCountdownClip = ""});
    ASSERT_NE(manager, nullptr);
    Character* c = world.spawn();
    eng::AudioSource* voice = giveVoice(*c);
    c->sfx = {level("scream", 0.4f)};
    manager->SetSFX(false);
    c->Screaming();
    world.step();
    // The scream is routed to the effects group even while the setting is off; the group, not the
    // character, makes it silent.
    EXPECT_EQ(voice->outputGroup, manager->sfxGroup);
    EXPECT_NEAR(firstSound(), 0, 1e-4f);
    manager->SetSFX(true);
    // A new scream is needed, because the silenced one ended within its own frame.
    c->Screaming();
    world.step();
    EXPECT_NEAR(firstSound(), 0.4f * voice->volume, 1e-4f);
}

// --- movement

TEST_F(CharacterTest, VelocityMoveKeepsMostOfTheFallAndEasesToTheTarget) {
    Character* c = world.spawn();
    c->charRigidbody->setVelocity({1, 2, 3});
    // The y given is added to the current vertical speed, while x and z are targets in themselves.
    // For y the target is 3, and 2 + 1 * 0.8 gives 2.8; for z, 3 - 4 * 0.8 gives -0.2. No step
    // runs before the check, so gravity plays no part.
    c->MovingWithRigibodyVelocity({5, 1, -1});
    const Vec3 v = c->charRigidbody->velocity();
    // target (5, 2 + 1, -1); new = v + (target - v) * 0.8
    EXPECT_NEAR(v.x, 4.2f, 1e-4f);
    EXPECT_NEAR(v.y, 2.8f, 1e-4f);
    EXPECT_NEAR(v.z, -0.2f, 1e-4f);
}

TEST_F(CharacterTest, PositionMoveLandsAtTheNextStep) {
    Character* c = world.spawn();
    c->charRigidbody->setKinematic(true);
    // The move is handed to the physics and carried out in a step, so the position is read only
    // after the world has run.
    c->MovingWithRigibody({0, 0, 0.5f});
    world.step(2);
    EXPECT_NEAR(c->RigidbodyTransform()->position().z, 0.5f, 1e-3f);
}

TEST_F(CharacterTest, LookDirectionTurnsByFrameTimeTimesSpeed) {
    Character* c = world.spawn();
    world.step(); // a frame time of 1/60 s
    const eng::Quat target = eng::eulerDegrees({0, 90, 0});
    c->LookDirection(target, 6); // t = 0.1
    // The turn is a normalised linear blend, not a spherical one, so the expected value is built
    // the same way. At speed 6 and 1/60 s the weight is 0.1.
    const eng::Quat expect = glm::normalize(eng::Quat(1, 0, 0, 0) * 0.9f + target * 0.1f);
    EXPECT_NEAR(glm::dot(c->RigidbodyTransform()->rotation(), expect), 1.0f, 1e-5f);
    // The identity asks for nothing; a huge speed lands exactly.
    c->LookDirection(eng::Quat(1, 0, 0, 0), 1000);
    EXPECT_NEAR(glm::dot(c->RigidbodyTransform()->rotation(), expect), 1.0f, 1e-5f);
    // 1000 / 60 is about 16.7, so the weight has to be capped at 1, or the body would turn past
    // the target.
    c->LookDirection(target, 1000);
    // The absolute value is taken because a quaternion and its negative describe the same
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(c->RigidbodyTransform()->rotation(), target)), 1.0f, 1e-5f);
}

TEST_F(CharacterTest, LookForwardTurnsTheBodyBackToTheAvatarsHeading) {
    const eng::Quat heading = eng::eulerDegrees({0, 30, 0});
    Character* c = world.spawn({0, 0, 0}, heading);
    world.step();
    const eng::Quat away = eng::eulerDegrees({0, 120, 0});
    // Only the body is turned away; the avatar keeps its heading of 30 degrees, and that is what
    // LookForward steers back to.
    c->RigidbodyTransform()->setRotation(away);
    c->LookForward(); // t = 5 / 60
    const float t = 5.0f / 60.0f;
    // The two headings are 90 degrees apart and t is about 0.083, so a single call turns the body
    // by roughly 7 degrees.
    const eng::Quat expect = glm::normalize(away * (1 - t) + heading * t);
    EXPECT_NEAR(std::abs(glm::dot(c->RigidbodyTransform()->rotation(), expect)), 1.0f, 1e-5f);
}

TEST_F(CharacterTest, AnimationHelpers) {
    Character* c = world.spawn();
    // With no fade the state is current at once, at the time that was passed in, and can be read
    // without a step. The next call passes a fade of 0.25 and therefore leaves the layer in
    // transition.
    c->PlayAnimNameRandomTime("Run", 0.4f, 0);
    EXPECT_EQ(c->animator()->currentStateName(0), "Run");
    EXPECT_NEAR(c->animator()->currentStateInfo(0).normalizedTime, 0.4, 1e-6);
    c->PlayAnimNameRandomTime("Walking", 0, 0.25f);
    EXPECT_TRUE(c->animator()->isInTransition(0));
    // Pausing sets the animator's speed to 0, and resuming sets it to 1.
    c->SetPauseAnim(true);
    EXPECT_EQ(c->animator()->speed, 0);
    c->SetPauseAnim(false);
    EXPECT_EQ(c->animator()->speed, 1);
    c->SetWeightLayer(1, 0.25f);
    EXPECT_FLOAT_EQ(c->animator()->layerWeight(1), 0.25f);
    c->SetAnimFloat("Speed", 1);
    EXPECT_FLOAT_EQ(c->animator()->getFloat("Speed"), 1);
    // The second argument is the layer, so the rifle pose is looked for on layer 1.
    c->PlayAnimName("Hold_Rifle", 1);
    EXPECT_EQ(c->animator()->currentStateName(1), "Hold_Rifle");
}

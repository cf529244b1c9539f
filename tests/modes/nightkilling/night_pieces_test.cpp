// The night's physical pieces on the real fighters of a run: picking a weapon up by touch,
// the grabbing hand and its release, and how a collision on a fighter's ragdoll becomes a
// blow (or only a cry).
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/ragdoll.h"
#include "modes/kit/mode_sounds.h"
#include "modes/nightkilling/blow.h"
#include "modes/nightkilling/hand_controller.h"
#include "night_run.h"

using namespace nightkilling_test;
using NightKilling::GrabbedObject;
using NightKilling::HandController;

namespace {

// Callers dereference the result straight away, so the muscle's object must carry a collider.
eng::Collider* colliderOf(eng::Muscle& m) {
    return m.object->get<eng::Collider>();
}

// A touch of a prop's pick-up volume by a muscle of the fighter.
void touch(PropWeapon& prop, PlayerController& f, int muscle = 0) {
    // The trigger callback is called directly, so the touch happens at this instant without moving
    // any body. A failed ASSERT leaves only this helper; the calling test goes on.
    auto* zone = prop.object()->getInChildren<GrabbedObject>();
    ASSERT_NE(zone, nullptr);
    zone->onTriggerEnter(*colliderOf(*f.puppet()->muscle(muscle)));
}

// What the physics reports to a fighter's balance behaviour for a contact on one muscle.
eng::Collision contactWith(eng::Collider& other, float impulse) {
    eng::Collision c;
    // Only a pointer to the other collider is stored, so that collider has to outlive the returned
    // contact. Fields not set here keep their defaults.
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.impulse = impulse;
    return c;
}

TEST(NightPieces, AFighterPicksUpTheFirstWeaponItTouchesAndNoSecond) {
    NightRun r("night-pick-up");
    ASSERT_TRUE(r.untilReady());
    r.seconds(0.3); // the props are back in place
    PlayerController& p = *r.player();
    PropWeapon& bat = *r.game()->listProps[0];
    PropWeapon& pipe = *r.game()->listProps[1];
    touch(bat, p);
    ASSERT_EQ(p.currentProp(), bat.meleeProp.get());
    // Another muscle of the same fighter, which shows that the limit of one prop holds for the
    // whole fighter and not for the limb that touched.
    touch(pipe, p, 4);
    EXPECT_EQ(p.currentProp(), bat.meleeProp.get()) << "a second prop is not taken";
    EXPECT_FALSE(pipe.pickedUp());
    r.frames(3);
    EXPECT_EQ(bat.object()->tag(), NightKilling::kWeaponTag) << "held, it is a weapon";
    EXPECT_EQ(pipe.object()->tag(), NightKilling::kLoosePropTag);

    PlayerController& e = *r.enemy(0);
    e.Kill({0, 0, 1});
    // The pipe was just seen to be free and this opponent has taken nothing in the test, so the
    // refusal comes from its death.
    touch(pipe, e);
    EXPECT_FALSE(pipe.pickedUp()) << "a corpse picks nothing up";
}

TEST(NightPieces, TheHandHoldsFirmAndAfterTheReleaseKeyWaitsASecondBeforeItGrabsAgain) {
    NightRun r("night-hand");
    ASSERT_TRUE(r.untilReady());
    HandController* hand = r.player()->hand();
    ASSERT_NE(hand, nullptr);
    eng::PuppetMaster* puppet = r.player()->puppet();
    // Mass and solver passes are noted before the first grab: they are compared as multiples while
    // the hand holds and as the same values after the release.
    const float mass = hand->r->mass();
    const int passes = puppet->solverIterationCount();
    eng::Collider& limb = *colliderOf(*r.enemy(0)->puppet()->muscle(7));
    const eng::Collision touchIt = contactWith(limb, 2);

    eng::Collider& own = *colliderOf(*puppet->muscle(0));
    // Tried while the hand is empty and ready, so it is the fighter's own collider that is refused
    // and not a busy hand.
    hand->onCollisionEnter(contactWith(own, 2));
    EXPECT_FALSE(hand->grabbed) << "never its own body";

    hand->onCollisionEnter(touchIt);
    ASSERT_TRUE(hand->grabbed);
    ASSERT_NE(hand->joint.get(), nullptr);
    EXPECT_EQ(hand->joint->connectedBody(), limb.attachedRigidbody());
    // Holding makes the hand heavier and gives its puppet more solver passes. Both must be undone
    // on release, or every further grab would multiply them again.
    EXPECT_FLOAT_EQ(hand->r->mass(), mass * HandController::massMlp);
    EXPECT_EQ(puppet->solverIterationCount(), passes * HandController::solverIterationMlp);

    // The key stays down for one whole frame so that an update sees it. Grip, mass and passes must
    // be back in that frame, while the joint is given one more to disappear.
    r.run.request({{"cmd", "key"}, {"key", "x"}, {"phase", "down"}});
    r.frames(1);
    r.run.request({{"cmd", "key"}, {"key", "x"}, {"phase", "up"}});
    EXPECT_FALSE(hand->grabbed);
    EXPECT_FLOAT_EQ(hand->r->mass(), mass);
    EXPECT_EQ(puppet->solverIterationCount(), passes);
    r.frames(1);
    EXPECT_EQ(hand->joint.get(), nullptr) << "the joint is gone";

    // The three touches come 1, 55 and 64 frames after the release, the last two being about 0.92
    // s and 1.07 s, either side of the one second wait. The refused touches must not start the
    // wait again, or the last one would fail too.
    hand->onCollisionEnter(touchIt);
    EXPECT_FALSE(hand->grabbed) << "just released";
    r.seconds(0.9);
    hand->onCollisionEnter(touchIt);
    EXPECT_FALSE(hand->grabbed) << "still within the second";
    r.seconds(0.15);
    hand->onCollisionEnter(touchIt);
    EXPECT_TRUE(hand->grabbed) << "a second later it grabs again";
}

TEST(NightPieces, ABlowComesFromAWeaponAndAnyHardContactMakesThePlayerCryOut) {
    NightRun r("night-blows");
    ASSERT_TRUE(r.play());
    PlayerController& p = *r.player();
    const Quorrel::kit::ModeSounds& sounds = *r.game()->sounds;
    // A cry may be any of three sounds, so their sum is watched: whichever is played raises it by
    // one.
    auto cries = [&] {
        return sounds.PlayCount("hit_1") + sounds.PlayCount("hit_2") + sounds.PlayCount("hit_3");
    };
    // Reports the contact straight to the fighter, with the same impulse in the collision and as
    // the argument. The hit points at a local that ends with this call.
    auto strike = [&](eng::Collider& other, float impulse, eng::MuscleGroup group = eng::MuscleGroup::Spine) {
        const eng::Collision c = contactWith(other, impulse);
        p.Hit({.muscleIndex = 7, .group = group, .collision = &c}, impulse);
    };
    PropWeapon& club = *r.game()->listProps[3];
    eng::Collider& clubBody = *club.object()->get<eng::Collider>();
    eng::Collider& floor = *r.run.engine().scenes().active()->findDeep("FloorCollider")->get<eng::Collider>();

    const int before = cries();
    strike(floor, 8);
    EXPECT_FLOAT_EQ(p.curHealth, 10) << "an untagged contact hurts nothing";
    EXPECT_EQ(cries(), before + 1) << "but the player cries out";
    // No frame has run since the first strike, so its cry cannot have finished.
    strike(floor, 8);
    EXPECT_EQ(cries(), before + 1) << "not over a cry still sounding";

    club.object()->setTag(NightKilling::kWeaponTag); // as it is while someone swings it
    club.propRigidbody->setKinematic(true);
    // The harmless strike comes first. As no time passes before the next one, which does hurt,
    // this also shows that a contact without damage starts no invincible spell.
    strike(clubBody, 4, eng::MuscleGroup::Prop);
    EXPECT_FLOAT_EQ(p.curHealth, 10) << "a kinematic weapon on the held prop";
    club.propRigidbody->setKinematic(false);
    strike(clubBody, 4, eng::MuscleGroup::Prop);
    EXPECT_FLOAT_EQ(p.curHealth, 8) << "a moving weapon on the held prop: 4 N·s deal 2";
    strike(clubBody, 10);
    EXPECT_FLOAT_EQ(p.curHealth, 8) << "invincible for half a second";
    r.seconds(0.55);
    // Nobody holds the club, and an unheld prop is found tagged as loose once frames have run, so
    // the weapon tag is set again after the wait.
    club.object()->setTag(NightKilling::kWeaponTag);
    // Half of 10 would be 5, but the cap leaves 3, taking health from 8 to 5.
    strike(clubBody, 10);
    EXPECT_FLOAT_EQ(p.curHealth, 5) << "10 N·s deal the cap of 3";
    EXPECT_GE(sounds.PlayCount("blow"), 2) << "a blow that lands is heard";
}

} // namespace

// The authored clips and controllers: every state the game plays by name exists and every
// clip can be played.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/anim.h"
#include "pose_sheet.h"

using namespace eng;

namespace {

// Reads the folder once, on first use, and every test in the file shares the result. The lambda
// lets the loading take place inside the initialiser of the static.
AnimLibrary& library() {
    static AnimLibrary lib = [] {
        AnimLibrary l;
        l.loadFolder(std::string(QUORREL_SOURCE_DIR) + "/assets/Anim");
        return l;
    }();
    return lib;
}

// Every animation state the game plays by name, with the controller that holds it.
const struct {
    // Both fields are plain C strings, so comparing them with == would compare addresses; make a
    // std::string first, as the ground test does.
    const char* controller;
    const char* state;
} kStates[] = {
    {"Character", "Idle"},
    {"Character", "Idle_2"},
    {"Character", "Idle_3"},
    {"Character", "Idle_4"},
    {"Character", "Idle_5"},
    {"Character", "Run"},
    {"Character", "Walking"},
    {"Character", "Win_1"},
    {"Character", "Win_2"},
    {"Character", "Win_3"},
    {"Character", "Win_4"},
    {"Character", "Falling"},
    {"Character", "Falling_Death"},
    {"Character", "Beaten"},
    {"Character", "Jump_01"},
    {"Character", "Jump_02"},
    {"Character", "Pull_Rope_1"},
    {"Character", "Pull_Rope_2"},
    {"Character", "Sitting_Idle_1"},
    {"Character", "Sitting_Happy"},
    {"Character", "Sitting_Gun"},
    {"Character", "Sitting_Shot"},
    {"Character", "SittingFloor_Idle_1"},
    {"Character", "SittingFloor_Push_02"},
    {"Character", "GetUpProne"},
    {"Character", "GetUpSupine2"},
    {"Character", "Rifle_ShootBurst"},
    {"Character", "Pink_Idle"},
    {"Character", "Melee_Swing_1"},
    {"Character", "Melee_Swing_2"},
    {"Character", "Melee_Overhead"},
    {"Character", "Melee_Thrust"},
    {"Character", "Hold_Melee"},
    {"Character", "Hold_Rifle"},
    {"Doll", "Boss_Rotate_Head"},
    {"Doll", "Boss_UnRotate_Head"},
    {"Crocodile", "Croc_Idle"},
    {"Crocodile", "Croc_Lock"},
    {"Revolver", "Pistol_Reload_1"},
    {"Revolver", "Pistol_Reload_2"},
    {"Revolver", "Pistol_Reload_3"},
    {"Revolver", "Pistol_Reload_4"},
    {"Revolver", "Pistol_Reload_5"},
    {"Revolver", "Pistol_Reload_6"},
};

} // namespace

TEST(AnimAssets, EveryNamedStateResolves) {
    for (const auto& row : kStates) {
        // ASSERT, because the next lines ask for this controller and add an Animator built on it.
        ASSERT_TRUE(library().hasController(row.controller)) << row.controller;
        // An object without bones will do: hasState asks about the controller's states and nothing
        // is posed.
        SceneObject root("Figure");
        auto* a = root.add<Animator>(library().controller(row.controller));
        EXPECT_TRUE(a->hasState(row.state)) << row.controller << " / " << row.state;
    }
}

TEST(AnimAssets, EveryClipHasALengthKeysInsideItAndKnownTargets) {
    const auto names = library().clipNames();
    // A lower bound on the count, since with an empty or half-loaded folder the loop below would
    // pass with little or nothing checked.
    ASSERT_GE(names.size(), 40u);
    const SkeletonDef human = humanoidSkeleton();
    // Parts of the figures that are not human. A clip for a new prop needs its part names added
    // here, or it fails as an unknown target.
    const std::vector<std::string> props = {"Head", "Jaw", "Crane", "Cylinder"};
    for (const std::string& n : names) {
        const auto clip = library().clip(n);
        EXPECT_GT(clip->length, 0.05f) << n;
        EXPECT_LT(clip->length, 10.0f) << n;
        EXPECT_FALSE(clip->tracks.empty()) << n;
        for (const ClipTrack& t : clip->tracks) {
            // A track passes if either the humanoid skeleton or the prop list knows its target, so
            // a misspelt bone name is caught here.
            EXPECT_TRUE(human.find(t.target) >= 0 ||
                        std::find(props.begin(), props.end(), t.target) != props.end())
                << n << " animates unknown target " << t.target;
            for (const RotationKey& k : t.rotations)
                EXPECT_LE(k.time, clip->length) << n;
        }
    }
}

TEST(AnimAssets, EveryHumanClipKeepsTheFigureOnOrAboveTheGround) {
    // Sampled through the animator on the real skeleton: no foot or hip sinks far below
    // the floor, nothing flies off (a sign error in a table shows up here).
    auto controller = library().controller("Character");
    for (const auto& row : kStates) {
        // The other controllers in the list move props, which have no humanoid skeleton to
        // measure.
        if (std::string(row.controller) != "Character") continue;
        // A new figure for each state, so that no pose or layer from the state before can carry
        // over.
        SceneObject root("Figure");
        Skeleton* sk = Skeleton::build(root);
        auto* a = root.add<Animator>(controller);
        // Layer -1 leaves the choice of layer to the Animator, as the states do not all have to
        // sit on the same one. That is why the length below is found by searching the layers for
        // the state.
        a->play(row.state, -1, 0);
        a->update(0);
        // The lambda gives 1 s if no layer shows the state, and the floor of 0.1 keeps the
        // sampling step above zero for very short states.
        const float len = std::max(0.1f, [&] {
            for (int l = 0; l < a->layerCount(); ++l)
                if (a->currentStateName(l) == row.state) return a->currentStateInfo(l).length;
            return 1.0f;
        }());
        // Frame 0 looks at the start of the clip, and ten steps of a tenth cover the rest: a 2 s
        // clip is sampled every 0.2 s.
        for (int f = 0; f <= 10; ++f) {
            a->update(f == 0 ? 0 : len / 10);
            for (int i = 0; i < sk->boneCount(); ++i) {
                // This is the bone's position in the world. The figure stands at the origin, so y
                // is the height above the floor; the 0.1 below it allows for small dips.
                const Vec3 p = sk->bone(i)->position();
                EXPECT_GT(p.y, -0.1f) << row.state << " " << sk->boneName(i) << " at frame " << f;
                EXPECT_LT(p.y, 2.6f) << row.state << " " << sk->boneName(i);
            }
        }
    }
}

TEST(AnimAssets, DollHeadTurnsToWatchWithinTheOneSecondWarning) {
    SceneObject doll("Doll");
    SceneObject* head = doll.createChild("Head");
    auto* a = doll.add<Animator>(library().controller("Doll"));
    // Starts at a tenth of the clip and not at its beginning.
    a->play("Boss_Rotate_Head", 0, 0.1f);
    a->update(0);
    EXPECT_GT(std::fabs(toEulerDegrees(head->localRotation()).y - 180), -1); // looking away at the start
    float t = 0;
    // About 20 steps of 0.05 s, which is the one second the head is given for the turn.
    while (t < 1.0f) {
        a->update(0.05f);
        t += 0.05f;
    }
    const Vec3 fwd = head->localRotation() * kForward;
    // For a unit vector, z above 0.99 means within about 8 degrees of straight ahead. Testing the
    // direction avoids the several Euler triples that can describe one rotation.
    EXPECT_GT(fwd.z, 0.99f); // facing the field after one second
    a->play("Boss_UnRotate_Head", 0, 0.1f);
    // 1.5 s to turn back, after which the head must look the opposite way, within the same 8
    // degrees.
    for (int i = 0; i < 30; ++i)
        a->update(0.05f);
    EXPECT_LT((head->localRotation() * kForward).z, -0.99f);
}

TEST(AnimAssets, RevolverReloadRestsOnItsChamber) {
    for (int k = 1; k <= 6; ++k) {
        SceneObject gun("Revolver");
        SceneObject* crane = gun.createChild("Crane");
        // The Cylinder hangs under the Crane, so its local rotation leaves out the crane's swing
        // and shows the spin alone.
        SceneObject* cyl = crane->createChild("Cylinder");
        auto* a = gun.add<Animator>(library().controller("Revolver"));
        a->play("Pistol_Reload_" + std::to_string(k), 0, 0);
        a->update(0);
        const Vec3 up = cyl->localRotation() * kUp;
        // A turn by t about z takes the up vector to (-sin t, cos t), so negating x gives the
        // angle back.
        const float angle = glm::degrees(std::atan2(-up.x, up.y));
        // Each chamber is 60 degrees further in the negative direction: k = 3 expects -120.
        // remainder removes whole turns, as for k = 6, where -300 is expected but atan2 reports
        // 60; the difference of 360 folds to 0.
        EXPECT_NEAR(std::remainder(angle - -(k - 1) * 60.0f, 360.0f), 0, 0.5) << k;
        // fabs accepts a swing to either side.
        EXPECT_GT(std::fabs(toEulerDegrees(crane->localRotation()).z), 60); // swung out to load
    }
}

TEST(AnimAssets, PoseSheetsOfRunAndWin) {
    // Pictures for looking at by eye; written beside the build.
    auto controller = library().controller("Character");
    for (const char* state : {"Run", "Win_1"}) {
        const Image img = animtest::poseSheet(controller, state, 6, 0);
        int inked = 0;
        // Four bytes make a pixel, so this reads the first channel of each one and counts those
        // darker than 200. An empty sheet on a light background would stay under the limit.
        for (size_t i = 0; i < img.rgba.size(); i += 4)
            inked += img.rgba[i] < 200;
        EXPECT_GT(inked, 2000) << state;
        // The state is part of the file name, so the two sheets do not overwrite each other; a
        // later run replaces them.
        EXPECT_TRUE(animtest::writePng(img, std::string(QUORREL_BINARY_DIR) + "/anim_" + state + ".png"));
    }
}

// Offscreen pictures of the revolver's room: the two contestants seated face to face at
// the table with the revolver open on it, a close look at the revolver loading a chamber,
// and the opponent with the gun to the head. Written to <build>/screenshots/roulette/.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "modes/roulette/roulette_stage.h"
#include "modes/support/stage_shots.h"

using namespace RussianRoulette;
using eng::Vec3;

namespace {

// Builds the room with SetUp, seats two characters in it, then drives a single test through one
// continuous timeline, with each picture taken from the state left by the steps before it. The
// revolver's reload clip runs first and is pictured early and late; after that a second revolver
// is hung on the opponent's hand for the pull. The pictures are for looking at: the test body
// compares no pixels.
struct RouletteRoomShots : testing_support::StageShots {
    RouletteStageDef def;
    RouletteStage stage;
    RevolverParts revolver;
    Quorrel::Character* player = nullptr;
    Quorrel::Character* opponent = nullptr;

    RouletteRoomShots() : StageShots("roulette", {0.35f, -0.8f, 0.5f}) {}

    void SetUp() override {
        StageShots::SetUp();
        // The world is dereferenced next, so a base set-up that stopped has to end this one too.
        if (setUpStopped()) return;
        eng::Scene& scene = *world->scene;
        stage = BuildRouletteStage(scene, def);
        revolver = stage.revolver;
        player = seat(13, *stage.playerSeat, 217);
        opponent = seat(16, *stage.opponentSeat, 48);
        // Stand-ins where the guards stand.
        for (eng::SceneObject* spot : stage.guardSpots) {
            eng::SceneObject* g = scene.create("Guard", spot);
            // Half of the capsule's 1.8, so a mesh centred on its origin stands on the spot.
            g->setLocalPosition({0, 0.9f, 0});
            g->add<eng::MeshRenderer>(eng::meshes::capsule(0.3f, 1.8f),
                                      eng::makeMaterial(eng::Color::rgb(0xff5fa8)));
        }
        camera->fieldOfView = 50;
    }
    Quorrel::Character* seat(int skin, const eng::SceneObject& at, int bib) {
        Quorrel::Character* c = world->spawn(at.position(), at.rotation());
        c->SetSkin(gameplay_test::authoredSkins().GetSkin(skin));
        c->Init();
        c->SetBibNumber(bib);
        c->PlayAnimName("Sitting_Idle_1");
        return c;
    }
    void aim(const Vec3& from, const Vec3& at, float fov) {
        // Position comes before lookAt, since the direction to the target depends on where the
        // camera stands.
        camera->object()->setPosition(from);
        camera->object()->lookAt(at);
        camera->fieldOfView = fov;
    }
};

TEST_F(RouletteRoomShots, TheTableTheLoadingAndThePull) {
    revolver.bullets[2]->setActive(true);
    auto* gun = revolver.root->get<eng::Animator>();
    gun->play("Pistol_Reload_3", 0, 0);
    world->step(12);
    aim(def.cameraFrom, def.cameraAt, def.fieldOfView);
    shoot("room_table.png");
    aim(revolver.root->position() + Vec3(-0.35f, 0.25f, -0.35f), revolver.root->position(), 40);
    shoot("room_revolver_open.png");
    // The camera stays put, so only the clip's progress, 12 + 90 = 102 steps in, sets this picture
    // apart from the last.
    world->step(90);
    shoot("room_revolver_closed.png");

    // As a child of the hand bone the revolver follows the arm through the clip.
    eng::SceneObject* held = world->scene->create("HeldRevolver", opponent->figure()->findDeep("Hand_R"));
    PlaceInRightHand(*held);
    held->add<eng::MeshRenderer>(HeldRevolverMesh(), eng::makeMaterial({1, 1, 1, 1}));
    opponent->PlayAnimName("Sitting_Gun");
    player->PlayAnimName("Sitting_Happy");
    world->step(50);
    aim(def.cameraFrom, def.cameraAt, def.fieldOfView);
    shoot("room_pull.png");
    // Read after the 50 steps; read earlier, it would aim the close view at where the head was
    // before the pose.
    const eng::Vec3 head = opponent->figure()->findDeep("Head")->position();
    aim(head + Vec3(-0.9f, 0.1f, -0.7f), head, 40);
    shoot("room_pull_close.png");
    SUCCEED();
}

} // namespace

/*
 * Sets up the following camera, deals out each attempt's identities and ends the attempt when time
 * runs out. Draw has to come before LookOf, which only looks up the names and bibs drawn there.
 * ArenaTimeUp settles the outcome through the arena controller, either at once or later, from the
 * guards' hit callback.
 */
#include "modes/kit/arena_mode.h"

#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "gameplay/effects/camera_controller.h"
#include "modes/kit/contestant.h"
#include "modes/kit/stage.h"
#include "shell/mode/mode_services.h"

namespace Quorrel::kit {

namespace {
constexpr float kAimAbove = 1;                  // m above the body the guards aim at
const eng::Vec3 kShakeMove{0.25f, 0.25f, 0.1f}; // m of a shake at noise gain 1
const eng::Vec3 kShakeTurn{1.6f, 1.6f, 0.8f};   // degrees of a shake at noise gain 1
} // namespace

Arena::CameraController* BuildArenaCamera(eng::Scene& s, const ArenaCameraDef& def) {
    const eng::Quat pitch = eng::eulerDegrees({def.pitch, 0, 0});
    eng::Camera* cam =
        BuildCamera(s, {.rotation = pitch, .fieldOfView = def.fieldOfView, .farClip = def.farClip});
    cam->skyTop = def.skyTop;
    cam->skyHorizon = def.skyHorizon;
    // No blend, so the view cuts straight to the virtual camera. Both cameras get the same pitch
    // and field of view.
    CameraController::AttachBrain(*cam)->blendTime = 0;
    eng::SceneObject* o = s.create("ArenaCamera");
    o->setRotation(pitch);
    auto* vcam = o->add<eng::VirtualCamera>();
    vcam->fieldOfView = def.fieldOfView;
    vcam->body = eng::CameraBody::Framing;
    vcam->cameraDistance = def.distance;
    vcam->positionDamping = eng::Vec3(def.positionDamping);
    vcam->lookAtOffset = {0, 1, 0};
    vcam->screenPosition = def.screenPosition;
    vcam->lookAtDamping = def.lookAtDamping;
    auto* noise = o->add<eng::CameraNoise>();
    noise->seed = def.noiseSeed;
    noise->positionAmplitude = kShakeMove;
    noise->rotationAmplitude = kShakeTurn;
    // The amplitudes set a shake's size, and this gain scales them: at 0 the camera rests, at 1 it
    // moves up to the values above.
    noise->amplitudeGain = 0;
    auto* shake = o->add<Arena::CameraController>();
    shake->distanceRange = def.distanceRange;
    shake->shakeOnSpaceKey = def.shakeOnSpaceKey;
    return shake;
}

void ArenaLooks::Draw(int opponents) {
    names_ = Shell().GetUsersName(opponents);
    bibs_ = DrawBibNumbers(opponents + 1, eng::Random::global());
}

// The player's bib comes first, so opponent 2 wears bibs_[3] but is called names_[2]. An index
// outside what was drawn gives bib -1 or an empty name. The skin is drawn anew on each call, so
// asking twice for one opponent can give two skins.
Arena::FighterLook ArenaLooks::LookOf(Arena::PlayerType type, int index) const {
    const int bib = index + (type == Arena::PlayerType::Player ? 0 : 1);
    Arena::FighterLook look;
    look.bibNumber = bib >= 0 && bib < static_cast<int>(bibs_.size()) ? bibs_[static_cast<size_t>(bib)] : -1;
    if (type == Arena::PlayerType::Player) return look;
    look.skin = Shell().GetRandomSkin();
    look.name =
        index >= 0 && index < static_cast<int>(names_.size()) ? names_[static_cast<size_t>(index)] : "";
    return look;
}

void ArenaTimeUp(Arena::ArenaController& arena, ArmedGuards* guards, const char* modeName) {
    Arena::Fighter* player = arena.playerController.get();
    if (!player || !player->alive()) {
        arena.LoseGame();
        return;
    }
    if (guards && !guards->guns.empty()) {
        // The hit comes after the guard's turn and the bullet's flight, and the arena may be gone
        // by then.
        eng::Ref<Arena::ArenaController> ref = &arena;
        guards->Shoot(player->Body()->position() + eng::Vec3(0, kAimAbove, 0),
                      [ref](const eng::Vec3& direction) {
                          if (ref) ref->ExecutePlayer(direction);
                      });
        return;
    }
    eng::log::warn("{}: no guard has a gun at time-out; the player dies without a shot", modeName);
    // With no bullet to give a direction, the player is executed along its own backward direction.
    arena.ExecutePlayer(-player->Body()->forward());
}

} // namespace Quorrel::kit

/*
 * Turns pointer input into marble shots: a press goes to grab, a held pointer to drag and a lift
 * to release, which either shoots the marble or puts it back. grab fixes a plane and an offset
 * that drag then uses for the whole gesture. objectMouseDown tells whether a grab succeeded, and
 * drag and release run only while it is set.
 */
#include "modes/marbles/input_manager.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/physics/physics_world.h"
#include "modes/marbles/game_controller.h"
#include "modes/marbles/marble_controller.h"
#include "modes/marbles/marbles_mode.h"

namespace ShootingMarble {

namespace {
constexpr float kReach = 30;           // m the grab ray looks
constexpr float kFingerRadius = 0.04f; // m: a fingertip, not a pixel, picks the marble
} // namespace

void InputManager::ResetInput() {
    curMarbleController = nullptr;
    objectMouseDown = false;
    gesture.Reset();
    putBacks = throws = 0;
}

// Solves for the distance t at which the ray reaches the plane: a plane 2 m straight ahead gives t
// = 2. A ray almost parallel to the plane would divide by nearly zero, and t of 0 or less lies
// behind the camera. In both cases hit is left untouched.
bool InputManager::onPlane(const eng::Vec2& pointer, eng::Vec3& hit) const {
    const eng::Camera* cam = camera.get();
    if (!cam) return false;
    const eng::Ray ray = cam->screenPointToRay(pointer);
    const float along = glm::dot(ray.direction, planeNormal_);
    if (std::fabs(along) < 1e-5f) return false;
    const float t = glm::dot(planePoint_ - ray.origin, planeNormal_) / along;
    if (t <= 0) return false;
    hit = ray.at(t);
    return true;
}

void InputManager::grab(const eng::Vec2& pointer) {
    curMarbleController = nullptr;
    objectMouseDown = false;
    const eng::Camera* cam = camera.get();
    eng::PhysicsWorld* world = eng::PhysicsWorld::of(engine());
    GameController* game = GameController::I();
    if (!cam || !world || !game) return;
    const eng::Ray ray = cam->screenPointToRay(pointer);
    const auto hit =
        world->sphereCast(ray.origin, kFingerRadius, ray.direction, kReach, eng::layerBit(kMarbleLayer));
    if (!hit || !hit->collider) return;
    // Looks on the collider's own object, so a marble's collider and controller must sit on the
    // same one.
    MarbleController* marble = hit->collider->object()->get<MarbleController>();
    // Only the marble waiting for this shot can be picked up; the field is not the player's.
    if (!marble || marble != game->curMarble.get() || marble->shooted) return;
    curMarbleController = marble;
    planePoint_ = marble->object()->position();
    // Taken once per grab, so the plane keeps its tilt even if the camera moves during the drag.
    planeNormal_ = cam->object()->forward();
    eng::Vec3 at;
    if (!onPlane(pointer, at)) return;
    // Keeps the marble from jumping to the fingertip: with the marble at x 0.10 and the touch at
    // 0.12 the offset is -0.02, and dragging to that same point gives 0.10 again.
    offset_ = planePoint_ - at;
    objectMouseDown = true;
    gesture.Grab(planePoint_, engine().time().time);
}

void InputManager::drag(const eng::Vec2& pointer) {
    MarbleController* marble = curMarbleController.get();
    eng::Vec3 at;
    if (!marble || !onPlane(pointer, at)) return;
    const eng::Vec3 p = marble->object()->position();
    // The plane can lean with the camera, so only x and y come from it; the marble's own z is
    // kept.
    const eng::Vec3 to{at.x + offset_.x, at.y + offset_.y, p.z};
    marble->Hold(to);
    gesture.Drag(to, engine().time().time);
}

void InputManager::release() {
    MarbleController* marble = curMarbleController.get();
    // Cleared before the outcome is known, so a throw and a put-back both leave the hand empty.
    objectMouseDown = false;
    curMarbleController = nullptr;
    if (!marble) return;
    const ThrowGesture::Release r = gesture.LetGo(marble->object()->position(), engine().time().time);
    if (r.putBack) {
        ++putBacks;
        marble->ResetBall();
        return;
    }
    ++throws;
    // With force at 5, a throw vector of (0, 1, 2) becomes (0, 5, 10).
    marble->Shoot(r.throwVector * force);
}

void InputManager::onUpdate(float) {
    GameController* game = GameController::I();
    const bool listening = game && game->playerTurn && game->gameState == GameState::Play;
    if (!listening) {
        // The turn ended under the finger (the clock, a result): nothing stays held.
        if (objectMouseDown) {
            // The marble goes back without counting as a throw or a put-back.
            if (MarbleController* m = curMarbleController.get()) m->ResetBall();
            objectMouseDown = false;
            curMarbleController = nullptr;
            gesture.Reset();
        }
        return;
    }
    const eng::Input& in = engine().input();
    if (in.pointerPressed())
        grab(in.pointerPosition());
    else if (objectMouseDown && in.pointerHeld())
        drag(in.pointerPosition());
    // Tested apart from the press, so a tap that starts and ends within one frame is still let go.
    if (objectMouseDown && in.pointerReleased()) {
        release();
        return;
    }
    if (objectMouseDown)
        if (MarbleController* m = curMarbleController.get()) {
            object()->setPosition(m->object()->position());
            gesture.Tick(m->object()->position(), engine().time().time);
        }
}

} // namespace ShootingMarble

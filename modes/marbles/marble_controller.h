#pragma once
// One marble: it glides from its owner's side to the start point and waits there (held by
// nobody but the thrower, untouched by the others), is shot with a force and then rolls,
// knocks the others and settles under the physics; resting a whole second in the goal
// scores for its owner; it flies back to a side when collected. It clicks when it knocks
// another marble.
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_listener.h"
#include "engine/physics/rigidbody.h"

namespace ShootingMarble {

class MarbleController : public eng::ComponentOf<MarbleController>, public eng::PhysicsListener {
  public:
    static constexpr const char* kGoalTag = "Goal";
    static constexpr float kGlideSeconds = 0.5f; // s from the side to the start point
    static constexpr float kRestSpeed = 1;       // m/s: at rest when no component is above it

    // --- authored
    float goalRestSeconds = 1; // s inside the goal to score

    // --- state
    bool isPlayer = false;
    bool shooted = false;
    bool inGoal = false;
    bool scored = false;        // rested in the goal since its shot
    eng::Vec3 startPosition{0}; // its shot position, where ResetBall puts it

    // A new turn: placed at from, gliding to start, gravity off, no velocity.
    void Init(const eng::Vec3& from, const eng::Vec3& start, bool isPlayer);
    // Held by the thrower: placed at a point on the drag plane.
    void Hold(const eng::Vec3& at);
    // Back to its shot position (a flick that did not count).
    void ResetBall();
    // Off it goes: the turn passes, it joins the field, the force acts at the next step.
    void Shoot(const eng::Vec3& force);
    // Collected: out of the physics, flown to `to` (rising first), then hidden.
    // Returns the seconds the flight takes.
    float Collect(const eng::Vec3& to);
    // Hidden and out of every tween and wait (a new attempt).
    void Hide();

    bool Moving() const;
    // On its shot position, ready to be picked up (its glide there is over).
    bool Waiting() const;
    eng::Rigidbody* body() const { return body_.get(); }
    eng::Vec3 velocity() const;

    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    void onCollisionEnter(const eng::Collision& collision) override;

  protected:
    void onEnable() override;

  private:
    void freeze(bool frozen);
    eng::Routine CRGoal();

    eng::Ref<eng::Rigidbody> body_;
    eng::Ref<eng::SphereCollider> collider_;
    eng::RoutineHandle goalWait_{};
};

} // namespace ShootingMarble

#pragma once
// PuppetMaster: the active ragdoll around an animated figure. Put it on the figure's root
// (the object with the Skeleton and Animator); it builds one muscle per major bone in a
// separate root object "<figure> Puppet" of the same scene, and each physics step pulls
// the muscles toward the animated pose:
//   Active     bodies are simulated; muscles turn each body toward its animated rotation
//              relative to its parent (muscle weight) and pins pull it toward its animated
//              position (pin weight 1 = glued to the animation, 0 = free); the rendered
//              bones show the bodies
//   Kinematic  bodies are kinematic and copy the animated pose exactly; the rendered bones
//              show the animation (cheap: runners off screen)
//   Disabled   no bodies at all; pure animation
// Life states: Alive; Dead (limp: no drives, no pins; the body stays simulated, sleeps
// once it has lain still for settleTime, and its animator is culled); Frozen (the bodies
// hold where they are and the bones keep showing them).
//
// Muscle order (the game addresses muscles by index):
//   0 Hips        1 UpperLeg_L  2 LowerLeg_L  3 Foot_L    4 UpperLeg_R  5 LowerLeg_R
//   6 Foot_R      7 Spine       8 Chest       9 Head     10 UpperArm_L 11 LowerArm_L
//  12 UpperArm_R 13 LowerArm_R
// The lower arms reach over the hands; a prop muscle sits on LowerArm_R at Hand_R.
//
// Frame order: onFixedUpdate (before the physics step) runs the balance behaviour and sets
// muscle and pin velocity changes, or kinematic moves, from the animated pose; collisions arrive after the
// step through the muscles' broadcasters; onLateUpdate writes the bodies' poses over the
// bones (Skeleton::setWorldOverride) so rendering follows the ragdoll.
#include <functional>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/ragdoll/muscle.h"

namespace eng {

class Animator;
class BehaviourPuppet;
class PropMuscle;

struct PuppetDef {
    int layer = 9;        // layer of every muscle collider ("Ragdoll")
    float totalMass = 60; // kg, shared out over the muscles by a fixed table
    // Muscles are velocity servos of our own (the joints only hold the limits): at 50 Hz the
    // joint springs are clamped for stability to a few N·m/rad on light limbs.
    float muscleStrength = 0.3f;      // share of a joint's rotation error closed per step (0..1)
    float deadDamping = 0.04f;        // share of the spin relative to the parent a dead (limp)
                                      // joint loses per step
    float pinGravityCompensation = 1; // 0..1: pins cancel gravity by this share of their weight
    bool angularPinning = false;      // pins also turn each body toward its animated rotation
    float angularDrag = 0.5f;         // 1/s on every body
    float maxAngularVelocity = 20;    // rad/s
    int solverIterations = 0;         // solver passes of the puppet's bodies; 0 = the world's
    // A limp body at rest keeps a faint jitter in its light limbs: it sleeps (2 s under
    // these, stirred by nothing) at looser thresholds than a lone body.
    float sleepLinear = 0.15f; // m/s
    float sleepAngular = 1.0f; // rad/s
    float settleTime = 1.5f;   // s a dead body lies under sleepLinear before it sleeps whole
    PhysicsMaterial material{0.8f, 0.0f};
    bool propMuscle = true; // a PropMuscle on LowerArm_R holding props at Hand_R
};

class PuppetMaster : public ComponentOf<PuppetMaster> {
  public:
    enum class Mode { Active = 0, Kinematic = 1, Disabled = 2 };
    enum class State { Alive = 0, Dead = 1, Frozen = 2 };

    static constexpr int kMuscleCount = 14;

    explicit PuppetMaster(const PuppetDef& def = {});
    PuppetMaster(const PuppetMaster& o);
    ~PuppetMaster() override;

    const PuppetDef& def() const { return def_; }

    // --- the figure
    Skeleton* targetSkeleton() const { return skeleton_.get(); }
    Animator* targetAnimator() const { return animator_.get(); }
    SceneObject* targetRoot() const { return object(); }
    // The object holding the muscle objects.
    SceneObject* puppetRoot() const { return root_.get(); }
    bool built() const { return !muscles_.empty(); }

    // --- muscles
    std::vector<Muscle>& muscles() { return muscles_; }
    const std::vector<Muscle>& muscles() const { return muscles_; }
    int muscleCount() const { return static_cast<int>(muscles_.size()); }
    Muscle* muscle(int index);
    Muscle* muscle(std::string_view name);
    int muscleIndex(const Rigidbody* body) const;
    bool ownsCollider(const Collider* c) const;
    PropMuscle* propMuscle() const { return prop_.get(); }

    // --- mode and state
    Mode mode() const { return mode_; }
    void setMode(Mode m);
    State state() const { return state_; }
    void setState(State s);
    bool isAlive() const { return state_ == State::Alive; }
    // Dead: limp, pins and drives off. A kinematic or disabled puppet becomes active first,
    // since a corpse must fall.
    void kill() { setState(State::Dead); }
    void freeze() { setState(State::Frozen); }
    void resurrect() { setState(State::Alive); }

    // --- weights (0..1), multiplied with each muscle's props and state
    float pinWeight = 1;
    float muscleWeight = 1;
    float mappingWeight = 1;

    // Solver passes of every muscle and of a held prop (0: the world's default): the puppet's
    // island solves with at least these. A grabbing hand may raise it.
    int solverIterationCount() const { return solverIterations_; }
    void setSolverIterationCount(int iterations);

    // Moves the figure root to position/rotation and the puppet with it; velocities are
    // zeroed. An alive puppet stands in the animated pose at the new place (and its balance
    // behaviour is reset); a dead or frozen one keeps its own pose relative to the root.
    void teleport(const Vec3& position, const Quat& rotation);

    // Colliders that never touch this puppet's muscles (the figure's own root collider).
    void ignoreCollisionsWith(Collider& c, bool ignore = true);

    // Strikes muscle `index` through its broadcaster (see MuscleCollisionBroadcaster::hit).
    void hit(int index, float unpin, const Vec3& force, const Vec3& worldPoint);

    // --- used by the ragdoll module
    void setBehaviour(BehaviourPuppet* b);
    BehaviourPuppet* behaviour() const { return behaviour_.get(); }
    void reportCollision(const MuscleCollision& c);
    void reportHit(int index, float unpin, const Vec3& force, const Vec3& worldPoint);
    // Recomputes every muscle's animated target from the skeleton's animated pose.
    void readTargets();
    // Places every muscle at its target and zeroes its velocities.
    void snapToTargets();

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onFixedUpdate(float dt) override;
    void onLateUpdate(float dt) override;

  private:
    bool build();
    bool jointsReady() const;
    void applyActive(float dt);
    void applyKinematic();
    void setBodiesKinematic(bool on);
    void applyMuscles(bool alive);
    void settle(float dt);
    bool asleep() const;
    void updateCulling();
    void writeMapping();
    float effectivePin(const Muscle& m) const;

    PuppetDef def_;
    Ref<Skeleton> skeleton_;
    Ref<Animator> animator_;
    Ref<SceneObject> root_;
    Ref<BehaviourPuppet> behaviour_;
    Ref<PropMuscle> prop_;
    std::vector<Muscle> muscles_;
    Mode mode_ = Mode::Active;
    State state_ = State::Alive;
    int solverIterations_ = 0;
    bool mappingCleared_ = true;
    bool restWritten_ = false; // the sleeping bodies' pose is on the bones already
    Mat4 restRoot_{1.0f};      // the figure's place when it was written
    float restTime_ = 0;       // s a dead body has lain still
    bool jointsMade_ = false;
};

const char* toString(PuppetMaster::Mode m);
const char* toString(PuppetMaster::State s);

} // namespace eng

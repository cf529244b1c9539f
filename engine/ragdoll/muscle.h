#pragma once
// One muscle of a puppet: a rigid body that follows a bone of the animated figure, the
// joint to its parent muscle (anatomical limits), its tuning and its runtime state, and
// the collision broadcaster that reports its contacts and takes hits.
#include <string>

#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace eng {

class PuppetMaster;
class MuscleCollisionBroadcaster;

// What a muscle is, for the balance behaviour's per-group tuning and for game rules
// ("the hit muscle belongs to the prop group").
enum class MuscleGroup { Hips, Spine, Head, Arm, Hand, Leg, Foot, Prop };

// Authored weights of one muscle, all 0..1 multipliers.
struct MuscleProps {
    float pinWeight = 1;     // how hard the body is pulled to the animated bone's position
    float muscleWeight = 1;  // strength of the joint drive toward the animated rotation
    float mappingWeight = 1; // how much the rendered bone shows the body (active mode)
};

// Written by behaviours every step; multiplies the props.
struct MuscleState {
    float pinWeightMlp = 1;
    float muscleWeightMlp = 1;
};

struct Muscle {
    std::string name; // the bone's name; also the muscle object's (and joint's) name
    MuscleGroup group = MuscleGroup::Hips;
    int index = 0;           // in PuppetMaster::muscles()
    int parent = -1;         // parent muscle index, -1 for the root muscle (hips)
    int bone = -1;           // skeleton bone index
    Ref<SceneObject> target; // the animated bone object
    Ref<SceneObject> object; // the muscle's own object (carries body, collider, joint)
    Ref<Rigidbody> rigidbody;
    Ref<ConfigurableJoint> joint; // null on the root muscle
    Ref<MuscleCollisionBroadcaster> broadcaster;
    MuscleProps props;
    MuscleState state;

    // --- kept by the puppet
    Vec3 boneOffset{0, 0, 0};     // metres, the body's centre in the bone's space
    Vec3 targetPosition{0, 0, 0}; // world, the animated pose of the body this step
    Quat targetRotation{1, 0, 0, 0};
    Vec3 spin{0, 0, 0}; // rad/s, world: the body's spin after this step's muscle pass

    // Distance in metres from the body to its animated target.
    float positionError() const;
};

// A hit on a muscle as reported to behaviours and to the collision-impulse callbacks.
struct MuscleCollision {
    int muscleIndex = -1;
    MuscleGroup group = MuscleGroup::Hips; // Prop when the held prop was struck
    const Collision* collision = nullptr;  // the physics report; null for a scripted hit
    bool isStay = false;
};

// On every muscle object (and on a held prop): forwards collisions to the puppet and lets
// game code strike the muscle.
class MuscleCollisionBroadcaster : public ComponentOf<MuscleCollisionBroadcaster>, public PhysicsListener {
  public:
    MuscleCollisionBroadcaster() = default;
    MuscleCollisionBroadcaster(PuppetMaster* puppet, int muscleIndex, MuscleGroup group)
        : puppet_(puppet), muscleIndex_(muscleIndex), group_(group) {}

    // A scripted blow: unpins the muscle by `unpin` (1 takes its whole pin away; the balance
    // behaviour spreads part of it to neighbours) and adds `force` newtons at worldPoint over
    // the next step.
    void hit(float unpin, const Vec3& force, const Vec3& worldPoint);

    PuppetMaster* puppet() const { return puppet_.get(); }
    void bind(PuppetMaster* puppet, int muscleIndex, MuscleGroup group);
    int muscleIndex() const { return muscleIndex_; }
    MuscleGroup group() const { return group_; }

    void onCollisionEnter(const Collision& c) override;
    void onCollisionStay(const Collision& c) override;

  private:
    Ref<PuppetMaster> puppet_;
    int muscleIndex_ = -1;
    MuscleGroup group_ = MuscleGroup::Hips;
};

} // namespace eng

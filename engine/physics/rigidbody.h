#pragma once
// A rigid body on a scene object: dynamic (moved by the simulation, which writes the world
// pose back to the object after each step) or kinematic (moved by game code, pushing other
// bodies). Colliders on the object and on its children (down to the next Rigidbody) form
// its shape. The body's frame is the object's frame: the centre of mass is the object's
// origin. Angular quantities are radians per second.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/physics_link.h"
#include "engine/physics/physics_types.h"

class btRigidBody;
class btMotionState;
class btCollisionShape;

namespace eng {

class PhysicsWorld;
class ConfigurableJoint;

struct RigidbodyDef {
    float mass = 1.0f;               // kg, > 0
    float drag = 0.0f;               // 1/s, linear velocity damping
    float angularDrag = 0.05f;       // 1/s, angular velocity damping
    float maxAngularVelocity = 7.0f; // rad/s
    bool useGravity = true;
    bool isKinematic = false;
    uint32_t constraints = FreezeNone; // RigidbodyConstraints bits, world axes
    int solverIterations = 0;          // solver passes of this body's island; 0 = the world's
    // Slower than both for 2 s (with everything it touches) and the body sleeps.
    float sleepLinear = 0.05f;  // m/s
    float sleepAngular = 0.05f; // rad/s
};

class Rigidbody : public ComponentOf<Rigidbody> {
  public:
    explicit Rigidbody(const RigidbodyDef& def = {});
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    const RigidbodyDef& def() const { return def_; }
    float mass() const { return def_.mass; }
    void setMass(float kg);
    float drag() const { return def_.drag; }
    void setDrag(float perSecond);
    float angularDrag() const { return def_.angularDrag; }
    void setAngularDrag(float perSecond);
    float maxAngularVelocity() const { return def_.maxAngularVelocity; }
    void setMaxAngularVelocity(float radPerSecond);
    bool useGravity() const { return def_.useGravity; }
    void setUseGravity(bool on);
    bool isKinematic() const { return def_.isKinematic; }
    void setKinematic(bool on);
    uint32_t constraints() const { return def_.constraints; }
    void setConstraints(uint32_t freezeBits);
    int solverIterations() const { return def_.solverIterations; }
    void setSolverIterations(int iterations);

    // --- state (metres, m/s, rad/s, world space)
    Vec3 position() const;
    Quat rotation() const;
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    // Honoured at the next step: a kinematic body travels there during the step (pushing
    // what is in the way); a dynamic body is placed there at the start of the step.
    void movePosition(const Vec3& position);
    void moveRotation(const Quat& rotation);

    // Queued and applied at the next step (see ForceMode). Ignored on kinematic bodies.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // Pushes away from center, falling off linearly to zero at radius (metres). upwards
    // lifts the apparent centre below the body by that many metres.
    void addExplosionForce(float force, const Vec3& center, float radius, float upwards = 0,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    // Colliders merged into this body's shape (not its triggers).
    const std::vector<Collider*>& colliders() const { return parts_; }
    bool inWorld() const { return inWorld_; }
    PhysicsWorld* world() const { return world_; }

    // --- used by the physics module
    btRigidBody* bullet() const { return body_.get(); }
    detail::PhysicsLink& link() { return link_; }
    void markShapeDirty();
    void attachPart(Collider* c);
    void detachPart(Collider* c);
    void rebuild();    // shape, mass and flags; (re)joins the Bullet world
    void leaveWorld(); // out of the Bullet world (shape about to change)
    void prepareStep(float dt);
    void finishStep();
    void dropWorld(); // the world is going away
    Vec3 velocityBeforeStep() const { return preVelocity_; }
    bool shapeDirty() const { return shapeDirty_; }
    int depth() const { return depth_; }
    uint32_t id() const { return id_; }
    // The solver passes this body asks of its island (the world's when not set).
    int effectiveIterations() const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    bool bodyPoseCurrent() const;
    void applyMassAndFlags();
    void applyFactors();
    void applyDamping(float dt);
    Vec3 factorLinear(const Vec3& v) const;
    Vec3 factorAngular(const Vec3& w) const;
    void queueVelocity(const Vec3& dv, const Vec3& dw);

    RigidbodyDef def_;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btMotionState> motion_;
    std::unique_ptr<btCollisionShape> compound_; // when the shape is more than one plain collider
    std::unique_ptr<btCollisionShape> empty_;
    std::vector<Collider*> parts_;
    detail::PhysicsLink link_;
    uint32_t id_ = 0;
    int depth_ = 0;
    bool inWorld_ = false;
    bool shapeDirty_ = true;
    bool hasMove_ = false, hasMoveRotation_ = false;
    Vec3 movePos_{0, 0, 0};
    Quat moveRot_{1, 0, 0, 0};
    Vec3 force_{0, 0, 0}, torque_{0, 0, 0}; // queued N and N·m, world
    Vec3 dv_{0, 0, 0}, dw_{0, 0, 0};        // queued velocity changes, world
    Vec3 alpha_{0, 0, 0};                   // queued angular acceleration, rad/s²
    bool hasQueued_ = false;
    bool writeBack_ = false; // a move was asked for: the object follows the body
    Vec3 preVelocity_{0, 0, 0};
    Mat4 written_{1.0f}; // the object's world matrix as we last left it
    float dampingDt_ = 0;
};

} // namespace eng

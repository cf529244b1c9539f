#pragma once
// Inside the physics world: the Bullet objects, the registries of live components, the
// layer matrix and the contact bookkeeping. Only the module's sources include this.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/physics/island_solver.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/trigger_overlap.h"

namespace eng {
class Collider;
class ConfigurableJoint;
class PhysicsWorld;
class Rigidbody;
} // namespace eng

namespace eng::detail {

inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 toVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform toBt(const Vec3& p, const Quat& q) {
    return btTransform(toBt(q), toBt(p));
}

struct PhysicsLink;

// Points closer than this count as touching (metres); Bullet keeps points a little apart.
inline constexpr float kContactOffset = 0.01f;

// Layer matrix, ignored pairs and which kinds of object may meet at all.
class PairFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    bool allowed(const PhysicsLink& a, const PhysicsLink& b) const;
    bool pairIgnored(const PhysicsLink& a, const PhysicsLink& b) const;

    std::array<LayerMask, 32> matrix{};
    std::unordered_set<uint64_t> ignored; // collider id pairs, low id in the low half
    // Every collider named in ignored: the pairs of those destroyed are dropped once the
    // set has doubled since the last look (ids are never reused, so a stale pair does no
    // harm but memory).
    std::unordered_map<uint32_t, Ref<Collider>> ignoring;
    size_t pruneAt = 0;
    void noteIgnoring(Collider& a, Collider& b);
};

// A touching pair of colliders, seen in one step.
struct ContactPair {
    uint32_t idA = 0, idB = 0; // idA < idB
    Ref<Collider> a, b;
    bool trigger = false;
    bool asleep = false; // neither side awake: the touch lasts but raises no stay
    uint32_t seq = 0;    // order of gathering, to sort without a stable sort's buffer
    float impulse = 0;
    int count = 0;
    ContactPoint points[Collision::kMaxContacts]; // normals from b toward a
};

struct PendingEvent {
    enum class Kind { Enter, Stay, Exit, JointBreak } kind;
    ContactPair pair;
    Ref<ConfigurableJoint> joint;
    float force = 0;
};

struct WorldImpl {
    explicit WorldImpl(PhysicsWorld& owner);
    ~WorldImpl();

    void flushStructure();
    void collectContacts(float dt);
    void deliver();
    void forgetCollider(Collider& c); // exits for its pairs go to the other side
    void refreshPairs();              // after the filter loosened: find pairs again
    void dropPairsFailingFilter();    // after the filter tightened

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    IslandSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<Rigidbody*> bodies;   // by depth then creation: parents write poses first
    std::vector<Collider*> colliders; // creation order
    std::vector<ConfigurableJoint*> joints;
    std::vector<Collider*> pendingColliders;
    bool pendingBodies = false;
    bool pendingJoints = false;
    bool bodiesUnsorted = false;

    std::vector<ContactPair> contacts; // last step's touching pairs, sorted by ids
    std::vector<ContactPair> scratch;
    std::vector<PendingEvent> events;
    bool delivering = false;

    uint32_t nextId = 1;
    int64_t steps = 0;
    float lastDt = 0.02f;
};

} // namespace eng::detail

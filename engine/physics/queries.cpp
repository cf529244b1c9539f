// Ray, sweep and overlap queries. Results are ordered by distance, then by collider
// creation order, so equal setups give equal answers.
#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"

namespace eng {

using detail::PhysicsLink;
using detail::toBt;
using detail::toVec;

namespace {

// Bullet needs finite rays; this is far beyond any arena.
constexpr float kLongestRay = 10000.0f;

const PhysicsLink* linkOf(const btCollisionObject* o) {
    return o ? static_cast<const PhysicsLink*>(o->getUserPointer()) : nullptr;
}

// Asked for each broadphase proxy before the costlier shape test. An object without a link is
// passed over, as there is no layer or collider to judge it by.
bool passes(const btBroadphaseProxy* proxy, LayerMask mask, bool triggers) {
    const PhysicsLink* l = linkOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!l) return false;
    if (l->trigger && !triggers) return false;
    return (mask & layerBit(l->layer & 31)) != 0;
}

RaycastHit makeHit(const PhysicsLink& l, int child, const Vec3& point, const Vec3& normal, float distance) {
    RaycastHit h;
    h.point = point;
    // A zero normal is kept as it is, since normalising it would give NaN.
    h.normal = glm::length(normal) > 0 ? glm::normalize(normal) : normal;
    h.distance = distance;
    // A body with several parts finds the one that was hit by its child index; an index of -1
    // falls back to the first part.
    h.collider = l.colliderAt(child);
    h.rigidbody = h.collider ? h.collider->attachedRigidbody() : l.body;
    return h;
}

bool hitLess(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return (a.collider ? a.collider->id() : 0) < (b.collider ? b.collider->id() : 0);
}

// Serves both raycast and raycastAll, split by the flag all. Collecting every hit leaves
// m_closestHitFraction at 1, so Bullet keeps testing to the end of the ray. Seeking the nearest
// lowers it with each better hit, which lets Bullet skip what lies beyond, and out then holds at
// most one hit.
struct RayCollector : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool triggers;
    bool all;
    Vec3 from, to;
    float length;
    std::vector<RaycastHit>* out;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return passes(proxy, mask, triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const PhysicsLink* l = linkOf(r.m_collisionObject);
        if (!l) return m_closestHitFraction;
        // A part of a compound reports its child index as the triangle index.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // Bullet may hand over the normal in the object's own space, and says so through
        // normalInWorld. Only the rotation is applied, as a normal has no position.
        Vec3 n = toVec(r.m_hitNormalLocal);
        if (!normalInWorld)
            n = toVec(r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        // The fraction runs from 0 at the origin to 1 at the ray's end: 0.2 on a 50 m ray is a hit
        // 10 m out.
        const float f = r.m_hitFraction;
        RaycastHit h = makeHit(*l, l->collider ? -1 : child, from + (to - from) * f, n, f * length);
        // A body without parts has no collider to name, so nothing is recorded and the search goes
        // on unchanged.
        if (!h.collider) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        if (all) {
            out->push_back(h);
            return m_closestHitFraction; // keep looking
        }
        // Equal distances: the earlier collider wins, whatever order Bullet visits them in.
        if (out->empty() || hitLess(h, out->front())) {
            out->assign(1, h);
            m_closestHitFraction = f;
        }
        return f;
    }
};

} // namespace

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, bool includeTriggers) {
    std::vector<RaycastHit> hits;
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN fails them too. A zero or infinite direction has
    // no unit vector, and a distance of zero or less finds nothing.
    if (!(len > 0) || !(maxDistance > 0) || !std::isfinite(len)) return hits;
    // Without this, a collider enabled since the last step would not be in the Bullet world yet,
    // and a body whose shape changed would be missing until its rebuild.
    impl_->flushStructure();
    const float dist = std::min(maxDistance, kLongestRay);
    RayCollector cb;
    cb.mask = mask;
    cb.triggers = includeTriggers;
    cb.all = true;
    cb.from = origin;
    // Dividing by the length makes maxDistance metres whatever the direction's size: (0, 0, 2)
    // with 50 m ends 50 m along z, not 100. An infinite maxDistance has become kLongestRay by now.
    cb.to = origin + direction / len * dist;
    cb.length = dist;
    cb.out = &hits;
    impl_->world.rayTest(toBt(cb.from), toBt(cb.to), cb);
    std::sort(hits.begin(), hits.end(), hitLess);
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask, bool includeTriggers) {
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || !std::isfinite(len)) return std::nullopt;
    impl_->flushStructure();
    std::vector<RaycastHit> hits;
    const float dist = std::min(maxDistance, kLongestRay);
    RayCollector cb;
    cb.mask = mask;
    cb.triggers = includeTriggers;
    // Asks for the nearest hit only: hits ends up empty or with one entry, so there is nothing to
    // sort.
    cb.all = false;
    cb.from = origin;
    cb.to = origin + direction / len * dist;
    cb.length = dist;
    cb.out = &hits;
    impl_->world.rayTest(toBt(cb.from), toBt(cb.to), cb);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

// Sweeps by translation alone. The distance reported is how far the sphere's centre travels before
// touching, not how far away the touched point lies: a sphere of radius 0.5 sent straight at a
// wall 10 m away reports 9.5.
std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, LayerMask mask, bool includeTriggers) {
    const float len = glm::length(direction);
    if (!(len > 0) || !(radius > 0) || !(maxDistance > 0) || !std::isfinite(len)) return std::nullopt;
    impl_->flushStructure();
    const float dist = std::min(maxDistance, kLongestRay);
    const Vec3 to = origin + direction / len * dist;
    struct Sweep : btCollisionWorld::ConvexResultCallback {
        LayerMask mask;
        bool triggers;
        Vec3 from, to;
        float length;
        std::optional<RaycastHit> best;
        bool needsCollision(btBroadphaseProxy* proxy) const override { return passes(proxy, mask, triggers); }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
            const PhysicsLink* l = linkOf(r.m_hitCollisionObject);
            if (!l) return m_closestHitFraction;
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Vec3 n = toVec(r.m_hitNormalLocal);
            if (!normalInWorld)
                n = toVec(r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
            const float f = r.m_hitFraction;
            // Despite its name the hit point is already in world space and gets no transform,
            // unlike the normal above.
            RaycastHit h = makeHit(*l, l->collider ? -1 : child, toVec(r.m_hitPointLocal), n, f * length);
            if (!h.collider) return m_closestHitFraction;
            if (!best || hitLess(h, *best)) {
                best = h;
                m_closestHitFraction = f;
            }
            return f;
        }
    } cb;
    cb.mask = mask;
    cb.triggers = includeTriggers;
    cb.from = origin;
    cb.to = to;
    cb.length = dist;
    btSphereShape sphere(radius);
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), toBt(origin)),
                                 btTransform(btQuaternion::getIdentity(), toBt(to)), cb);
    return cb.best;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   bool includeTriggers) {
    std::vector<Collider*> out;
    overlapSphere(center, radius, out, mask, includeTriggers);
    return out;
}

void PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                                 LayerMask mask, bool includeTriggers) {
    // Cleared before the radius check, so a bad radius gives an empty list and not the caller's
    // old one.
    out.clear();
    if (!(radius > 0)) return;
    impl_->flushStructure();
    struct Overlap : btCollisionWorld::ContactResultCallback {
        LayerMask mask;
        bool triggers;
        const btCollisionObject* probe;
        std::vector<Collider*>* out;
        bool needsCollision(btBroadphaseProxy* proxy) const override { return passes(proxy, mask, triggers); }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            // The probe may come as either object of the pair, so the other side is picked by
            // comparing pointers, and the child index has to come from that same side.
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* other =
                firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            const PhysicsLink* l = linkOf(other);
            if (!l) return 0;
            if (Collider* c = l->colliderAt(firstIsProbe ? i1 : i0)) out->push_back(c);
            return 0;
        }
    } cb;
    btSphereShape sphere(radius);
    // Never added to the world and given no link: contactTest takes a free-standing object and
    // checks it against what its bounds overlap.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    cb.mask = mask;
    cb.triggers = includeTriggers;
    cb.probe = &probe;
    cb.out = &out;
    impl_->world.contactTest(&probe, cb);
    // A collider turns up once per contact point. Sorting by id puts the repeats side by side,
    // which unique needs to remove them.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

} // namespace eng

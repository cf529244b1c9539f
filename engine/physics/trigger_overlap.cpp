/*
 * Decides how a pair with a trigger side is tested when both shapes are convex. nearCallback gives
 * such a pair a TriggerOverlap once, then passes every pair on to Bullet's default callback, which
 * runs whichever algorithm the pair holds. Each run leaves the algorithm's single manifold with
 * one point or none.
 */
#include "engine/physics/trigger_overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <new>

#include "engine/physics/world_impl.h"

namespace eng::detail {

namespace {

class TriggerOverlap : public btCollisionAlgorithm {
  public:
    TriggerOverlap(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObject* a,
                   const btCollisionObject* b)
        : btCollisionAlgorithm(ci), manifold_(m_dispatcher->getNewManifold(a, b)) {}
    ~TriggerOverlap() override { m_dispatcher->releaseManifold(manifold_); }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo&, btManifoldResult*) override {
        // Emptied before the early return below, so a pair that has drawn apart keeps no point
        // from the previous run.
        manifold_->clearManifold();
        const auto* sa = static_cast<const btConvexShape*>(a->getCollisionShape());
        const auto* sb = static_cast<const btConvexShape*>(b->getCollisionShape());
        const btTransform& ta = a->getWorldTransform();
        const btTransform& tb = b->getWorldTransform();
        // Distance between the shapes' cores; their margins lie around them.
        btGjkEpaSolver2::sResults r;
        // False means no distance between the cores was found, as when they overlap; the pair then
        // counts as touching, with a fixed gap and the shapes' origins as its points.
        const bool apart = btGjkEpaSolver2::Distance(sa, ta, sb, tb, tb.getOrigin() - ta.getOrigin(), r);
        // With margins of 0.04 each, cores 0.1 apart leave a gap of 0.02 and get no point; cores
        // 0.085 apart leave 0.005 and get one.
        const btScalar gap =
            apart ? r.distance - sa->getMargin() - sb->getMargin() : btScalar(-kContactOffset);
        if (gap >= kContactOffset) return;
        const btVector3 onA = apart ? r.witnesses[0] : ta.getOrigin();
        const btVector3 onB = apart ? r.witnesses[1] : tb.getOrigin();
        const btVector3 fromB = onA - onB;
        // Points from b toward a. Coincident points give no direction to normalise, so up stands
        // in.
        const btVector3 normal = fromB.length2() > SIMD_EPSILON ? fromB.normalized() : btVector3(0, 1, 0);
        btManifoldPoint pt(ta.invXform(onA), tb.invXform(onB), normal, gap);
        pt.m_positionWorldOnA = onA;
        pt.m_positionWorldOnB = onB;
        manifold_->addManifoldPoint(pt);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& out) override { out.push_back(manifold_); }

  private:
    btPersistentManifold* manifold_;
};

} // namespace

void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
    // The casts in processCollision rely on both convex checks here.
    if (!pair.m_algorithm && trigger && a->getCollisionShape()->isConvex() &&
        b->getCollisionShape()->isConvex() && dispatcher.needsCollision(a, b)) {
        // Bullet destroys the algorithm in place and returns its memory to the dispatcher, so it
        // has to be allocated there.
        void* memory = dispatcher.allocateCollisionAlgorithm(sizeof(TriggerOverlap));
        btCollisionAlgorithmConstructionInfo ci(&dispatcher, 0);
        pair.m_algorithm = new (memory) TriggerOverlap(ci, a, b);
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

} // namespace eng::detail

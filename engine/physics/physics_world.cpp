/*
 * Runs the simulation step and decides which colliders may meet. Changes to structure are queued
 * as they happen, and flushStructure applies them before a step or a query needs them. PairFilter
 * answers Bullet's broadphase from the layer matrix and the set of ignored id pairs. Bullet caches
 * overlapping pairs, so an edit to either has to be followed by dropPairsFailingFilter when it
 * forbids something and by refreshPairs when it allows something again.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"

namespace eng {

namespace {

// Friction and bounce of two surfaces: the average, so a bouncy ball bounces on a dull floor.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    // The index is a compound's child index, which colliderAt turns into the part that was
    // touched, so two parts of one body can differ in friction. With no collider behind the object
    // the default material is used: friction 0.2 against its 0.6 gives 0.4.
    auto material = [](const btCollisionObjectWrapper* w, int index) {
        const auto* link = static_cast<const detail::PhysicsLink*>(w->getCollisionObject()->getUserPointer());
        const Collider* c = link ? link->colliderAt(index) : nullptr;
        return c ? c->material() : PhysicsMaterial{};
    };
    const PhysicsMaterial a = material(w0, index0), b = material(w1, index1);
    cp.m_combinedFriction = 0.5f * (a.friction + b.friction);
    cp.m_combinedRestitution = 0.5f * (a.bounciness + b.bounciness);
    return true;
}

} // namespace

namespace detail {

bool PairFilter::allowed(const PhysicsLink& a, const PhysicsLink& b) const {
    if (a.body && a.body == b.body) return false; // the parts and riders of one body
    if (a.trigger && b.trigger && !a.body && !b.body) return false;
    // A trigger needs a body on at least one side, kinematic or not. A solid pair needs a dynamic
    // one, since two things that can't be pushed have no contact to solve.
    if (a.trigger || b.trigger) {
        if (!a.body && !b.body) return false;
    } else {
        const bool aDynamic = a.body && !a.body->isKinematic();
        const bool bDynamic = b.body && !b.body->isKinematic();
        if (!aDynamic && !bDynamic) return false;
    }
    // One lookup is enough because ignoreLayerCollision writes both halves of the matrix.
    if (!(matrix[a.layer & 31] & layerBit(b.layer & 31))) return false;
    return !pairIgnored(a, b);
}

// Goes through the ids on both sides, a link's single collider or else its body's parts. One
// ignored pair among them rules out the whole match, which is why ignoring one part of a merged
// body ignores the body.
bool PairFilter::pairIgnored(const PhysicsLink& a, const PhysicsLink& b) const {
    if (ignored.empty()) return false;
    auto each = [](const PhysicsLink& l, auto&& f) {
        if (l.collider)
            f(l.collider->id());
        else if (l.parts)
            for (const Collider* c : *l.parts)
                f(c->id());
    };
    bool hit = false;
    each(a, [&](uint32_t ia) {
        each(b, [&](uint32_t ib) {
            // The larger id goes in the upper half, so 3 and 7 give 7 << 32 | 3 in either order.
            // ignoreCollision and collisionIgnored must build the same key.
            const uint64_t key = ia < ib ? (uint64_t(ib) << 32 | ia) : (uint64_t(ia) << 32 | ib);
            if (ignored.count(key)) hit = true;
        });
    });
    return hit;
}

// Remembers which colliders the ignored pairs name, and now and then sweeps out entries that test
// empty and the pairs that name them. The next sweep waits until the set is twice what survived:
// 1500 pairs left means 3000, while 300 left still waits for 1024. That spreads the cost of a
// sweep over many inserts.
void PairFilter::noteIgnoring(Collider& a, Collider& b) {
    constexpr size_t kFirstLook = 1024;
    ignoring.try_emplace(a.id(), &a);
    ignoring.try_emplace(b.id(), &b);
    if (ignored.size() < std::max(pruneAt, kFirstLook)) return;
    std::erase_if(ignoring, [](const auto& entry) { return !entry.second; });
    std::erase_if(ignored, [&](uint64_t key) {
        return !ignoring.contains(uint32_t(key)) || !ignoring.contains(uint32_t(key >> 32));
    });
    pruneAt = 2 * ignored.size();
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const auto* a = o0 ? static_cast<const PhysicsLink*>(o0->getUserPointer()) : nullptr;
    const auto* b = o1 ? static_cast<const PhysicsLink*>(o1->getUserPointer()) : nullptr;
    if (!a || !b) return true;
    return allowed(*a, *b);
}

WorldImpl::WorldImpl(PhysicsWorld& o) : owner(o) {
    filter.matrix.fill(kAllLayers);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(nearCallback);
    // Static colliders refresh their bounds only when they move.
    world.setForceUpdateAllAabbs(false);
    // Every island is solved on its own, with its own pass count (see IslandSolver).
    world.getSolverInfo().m_minimumSolverBatchSize = 1;
    gContactAddedCallback = combineMaterials;
}

WorldImpl::~WorldImpl() = default;

void WorldImpl::flushStructure() {
    if (!pendingColliders.empty()) {
        // Taken out first, so a collider queued while these resolve lands in the emptied list and
        // not in the one being walked.
        auto pending = std::move(pendingColliders);
        pendingColliders.clear();
        for (Collider* c : pending)
            if (c && c->isActiveAndEnabled() && c->world() == &owner) c->resolve();
    }
    if (pendingBodies) {
        pendingBodies = false;
        for (Rigidbody* b : bodies)
            if (b->shapeDirty() || !b->inWorld()) b->rebuild();
    }
    // Parents come before children: finishStep writes world poses in this order, and a parent
    // written after its child would drag the child's object off the pose its body just gave it.
    // Ids settle ties.
    if (bodiesUnsorted) {
        bodiesUnsorted = false;
        std::stable_sort(bodies.begin(), bodies.end(), [](const Rigidbody* x, const Rigidbody* y) {
            return x->depth() != y->depth() ? x->depth() < y->depth() : x->id() < y->id();
        });
    }
    // Joints come last, since a rebuild above takes a body out of the world, releases the joints
    // on it and sets this flag again.
    if (pendingJoints) {
        pendingJoints = false;
        for (size_t i = 0; i < joints.size(); ++i)
            joints[i]->resolve();
    }
}

// Bullet gives a refreshed object a new proxy, which finds its overlaps afresh under the filter as
// it now stands. Pairs turned down earlier are not in the cache, so they can't simply be switched
// back on.
void WorldImpl::refreshPairs() {
    for (Rigidbody* b : bodies)
        if (b->inWorld()) world.refreshBroadphaseProxy(b->bullet());
    for (Collider* c : colliders)
        if (c->standalone() && c->standalone()->getBroadphaseHandle())
            world.refreshBroadphaseProxy(c->standalone());
}

void WorldImpl::dropPairsFailingFilter() {
    struct Drop : btOverlapCallback {
        const PairFilter* filter;
        bool processOverlap(btBroadphasePair& pair) override {
            // Returning true makes the cache remove the pair, along with its contact state.
            return !filter->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
        }
    } drop;
    drop.filter = &filter;
    world.getPairCache()->processAllOverlappingPairs(&drop, &dispatcher);
}

} // namespace detail

PhysicsWorld::PhysicsWorld(Engine& engine, const PhysicsWorldDef& def)
    : engine_(engine), impl_(std::make_unique<detail::WorldImpl>(*this)) {
    assert(!of(engine) && "an engine has one physics world");
    setGravity(def.gravity);
    setSolverIterations(def.solverIterations);
    impl_->lastDt = engine.time().fixedDeltaTime;
    engine.addSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Unregistered first, so the engine can't step a world half taken down. The loops below run
    // over copies, as a component may take itself off the list, and joints go before the bodies
    // they hold.
    engine_.removeSystem(this);
    // Components outliving the world let go of their Bullet objects now.
    for (ConfigurableJoint* j : std::vector<ConfigurableJoint*>(impl_->joints))
        j->dropWorld();
    for (Collider* c : std::vector<Collider*>(impl_->colliders))
        c->dropWorld();
    for (Rigidbody* b : std::vector<Rigidbody*>(impl_->bodies))
        b->dropWorld();
}

PhysicsWorld* PhysicsWorld::of(const Engine& engine) {
    return engine.findSystem<PhysicsWorld>();
}

Vec3 PhysicsWorld::gravity() const {
    return detail::toVec(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->world.setGravity(detail::toBt(g));
}

int PhysicsWorld::solverIterations() const {
    return impl_->world.getSolverInfo().m_numIterations;
}

void PhysicsWorld::setSolverIterations(int iterations) {
    if (iterations < 1) {
        log::warn("Physics solver iterations must be at least 1 (got {}); using 1", iterations);
        iterations = 1;
    }
    impl_->world.getSolverInfo().m_numIterations = iterations;
    for (ConfigurableJoint* j : impl_->joints)
        j->refreshIterations();
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log::warn("Physics layers are 0..31 (got {} and {})", a, b);
        return;
    }
    auto& m = impl_->filter.matrix;
    // A call that changes nothing stops here and spares a walk over the pairs.
    const bool was = !(m[a] & layerBit(b));
    if (was == ignore) return;
    if (ignore) {
        m[a] &= ~layerBit(b);
        m[b] &= ~layerBit(a);
        impl_->dropPairsFailingFilter();
    } else {
        m[a] |= layerBit(b);
        m[b] |= layerBit(a);
        impl_->refreshPairs();
    }
}

bool PhysicsWorld::layersIgnored(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !(impl_->filter.matrix[a] & layerBit(b));
}

LayerMask PhysicsWorld::collisionMask(int layer) const {
    // Wraps where layersIgnored turns down a bad layer: 33 reads the row of layer 1.
    return impl_->filter.matrix[layer & 31];
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (a.id() == 0 || b.id() == 0 || &a == &b) return;
    const uint32_t lo = std::min(a.id(), b.id()), hi = std::max(a.id(), b.id());
    const uint64_t key = uint64_t(hi) << 32 | lo;
    auto& set = impl_->filter.ignored;
    if (ignore) {
        if (!set.insert(key).second) return;
        impl_->filter.noteIgnoring(a, b);
        impl_->dropPairsFailingFilter();
    } else if (set.erase(key)) {
        impl_->refreshPairs();
    }
}

bool PhysicsWorld::collisionIgnored(const Collider& a, const Collider& b) const {
    const uint32_t lo = std::min(a.id(), b.id()), hi = std::max(a.id(), b.id());
    return impl_->filter.ignored.count(uint64_t(hi) << 32 | lo) > 0;
}

size_t PhysicsWorld::ignoredPairCount() const {
    return impl_->filter.ignored.size();
}

int64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

void PhysicsWorld::fixedStep(float dt) {
    auto& w = *impl_;
    if (dt <= 0) return;
    w.lastDt = dt;
    w.flushStructure();
    for (Collider* c : w.colliders)
        c->syncStandalone();
    for (Rigidbody* b : w.bodies)
        b->prepareStep(dt);
    // Zero substeps puts Bullet in variable-step mode: it advances by the whole dt once and
    // carries no remainder to the next call.
    w.world.stepSimulation(dt, 0, dt);
    ++w.steps;
    for (Rigidbody* b : w.bodies)
        b->finishStep();
    w.collectContacts(dt);
    w.deliver();
}

} // namespace eng

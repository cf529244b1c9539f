// Contact bookkeeping: after each step the touching collider pairs are gathered from
// Bullet's manifolds, compared with the previous step's, and reported as enter, stay and
// exit. Delivery runs from a snapshot so listeners may change anything.
#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_listener.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"

namespace eng::detail {

namespace {

bool pairLess(const ContactPair& x, const ContactPair& y) {
    return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
}

void addPoint(ContactPair& pair, const ContactPoint& p, float impulse) {
    pair.impulse += impulse;
    if (pair.count < Collision::kMaxContacts) pair.points[pair.count++] = p;
}

template <typename F> void visitListeners(SceneObject* o, F&& f) {
    if (!o || o->isDestroyed()) return;
    for (size_t i = 0; i < o->componentCount(); ++i) {
        Component* c = o->component(i);
        if (!c->isActiveAndEnabled()) continue;
        if (auto* l = componentCast<PhysicsListener>(c)) f(*l);
    }
}

// Listeners on the collider's object, and on its body's object when that is another one.
template <typename F> void notify(Collider& c, F&& f) {
    SceneObject* o = c.object();
    visitListeners(o, f);
    if (Rigidbody* b = c.attachedRigidbody(); b && b->object() != o) visitListeners(b->object(), f);
}

Vec3 bodyVelocity(const Collider& c) {
    const Rigidbody* b = c.attachedRigidbody();
    return b ? b->velocityBeforeStep() : Vec3{0, 0, 0};
}

Collision makeCollision(const ContactPair& p, Collider& self, Collider& other, bool flip) {
    Collision c;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.thisCollider = &self;
    c.relativeVelocity = bodyVelocity(other) - bodyVelocity(self);
    c.impulse = p.impulse;
    c.contactCount = p.count;
    for (int i = 0; i < p.count; ++i) {
        c.contacts[i] = p.points[i];
        if (flip) c.contacts[i].normal = -c.contacts[i].normal;
    }
    return c;
}

void deliverPair(PendingEvent::Kind kind, const ContactPair& p) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b) return;
    const bool aLive = a->isActiveAndEnabled(), bLive = b->isActiveAndEnabled();
    using K = PendingEvent::Kind;
    if (p.trigger) {
        auto send = [kind](Collider& self, Collider& other) {
            notify(self, [&](PhysicsListener& l) {
                if (kind == K::Enter)
                    l.onTriggerEnter(other);
                else if (kind == K::Stay)
                    l.onTriggerStay(other);
                else
                    l.onTriggerExit(other);
            });
        };
        if (aLive) send(*a, *b);
        if (bLive && p.a.get() && p.b.get()) send(*b, *a);
        return;
    }
    auto send = [kind](const Collision& c) {
        notify(*c.thisCollider, [&](PhysicsListener& l) {
            if (kind == K::Enter)
                l.onCollisionEnter(c);
            else if (kind == K::Stay)
                l.onCollisionStay(c);
            else
                l.onCollisionExit(c);
        });
    };
    if (aLive) send(makeCollision(p, *a, *b, false));
    if (bLive && p.a.get() && p.b.get()) send(makeCollision(p, *b, *a, true));
}

} // namespace

void WorldImpl::collectContacts(float dt) {
    scratch.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const auto* la = static_cast<const PhysicsLink*>(m->getBody0()->getUserPointer());
        const auto* lb = static_cast<const PhysicsLink*>(m->getBody1()->getUserPointer());
        if (!la || !lb) continue;
        const bool asleep = !m->getBody0()->isActive() && !m->getBody1()->isActive();
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() >= kContactOffset) continue;
            Collider* ca = la->colliderAt(pt.m_index0);
            Collider* cb = lb->colliderAt(pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            ContactPoint cp;
            cp.point = toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = toVec(pt.m_normalWorldOnB); // from B toward A
            cp.separation = pt.getDistance();
            if (ca->id() > cb->id()) {
                std::swap(ca, cb);
                cp.normal = -cp.normal;
            }
            if (scratch.empty() || scratch.back().idA != ca->id() || scratch.back().idB != cb->id()) {
                ContactPair& p = scratch.emplace_back();
                p.idA = ca->id();
                p.idB = cb->id();
                p.a = ca;
                p.b = cb;
                p.trigger = ca->isTrigger() || cb->isTrigger();
                p.asleep = asleep;
                p.seq = static_cast<uint32_t>(scratch.size());
            }
            addPoint(scratch.back(), cp, pt.getAppliedImpulse());
        }
    }
    // One entry per pair, in id order: deterministic whatever Bullet's manifold order.
    std::sort(scratch.begin(), scratch.end(), [](const ContactPair& x, const ContactPair& y) {
        return pairLess(x, y) || (!pairLess(y, x) && x.seq < y.seq);
    });
    size_t w = 0;
    for (size_t r = 0; r < scratch.size(); ++r) {
        if (w > 0 && scratch[w - 1].idA == scratch[r].idA && scratch[w - 1].idB == scratch[r].idB) {
            for (int k = 0; k < scratch[r].count; ++k)
                addPoint(scratch[w - 1], scratch[r].points[k], 0);
            scratch[w - 1].impulse += scratch[r].impulse;
            scratch[w - 1].asleep = scratch[w - 1].asleep && scratch[r].asleep;
        } else {
            if (w != r) scratch[w] = scratch[r];
            ++w;
        }
    }
    scratch.resize(w);

    using K = PendingEvent::Kind;
    auto push = [this](K kind, const ContactPair& p) {
        PendingEvent& e = events.emplace_back(PendingEvent{kind, p, nullptr, 0});
        if (kind == K::Exit) e.pair.count = 0, e.pair.impulse = 0;
    };
    size_t i = 0, j = 0;
    while (i < contacts.size() || j < scratch.size()) {
        if (j == scratch.size() || (i < contacts.size() && pairLess(contacts[i], scratch[j])))
            push(K::Exit, contacts[i++]);
        else if (i == contacts.size() || pairLess(scratch[j], contacts[i]))
            push(K::Enter, scratch[j++]);
        else {
            // Bodies asleep against each other raise no stay: a field of fallen bodies
            // would otherwise cost callbacks every step.
            const ContactPair& p = scratch[j++];
            if (!p.asleep || p.trigger) push(K::Stay, p);
            ++i;
        }
    }
    contacts.swap(scratch);

    for (ConfigurableJoint* joint : joints) {
        float force = 0;
        if (joint->checkBreak(dt, force)) events.push_back(PendingEvent{K::JointBreak, {}, joint, force});
    }
}

void WorldImpl::deliver() {
    delivering = true;
    // Listeners may end contacts (disabling colliders): their exits join this list.
    for (size_t i = 0; i < events.size(); ++i) {
        const PendingEvent e = events[i];
        if (e.kind == PendingEvent::Kind::JointBreak) {
            ConfigurableJoint* joint = e.joint.get();
            if (!joint) continue;
            SceneObject* o = joint->object();
            visitListeners(o, [&](PhysicsListener& l) { l.onJointBreak(*joint, e.force); });
            if (e.joint.get()) destroy(joint);
            continue;
        }
        deliverPair(e.kind, e.pair);
    }
    events.clear();
    delivering = false;
}

void WorldImpl::forgetCollider(Collider& c) {
    const uint32_t id = c.id();
    size_t w = 0;
    const size_t before = events.size();
    for (size_t r = 0; r < contacts.size(); ++r) {
        if (contacts[r].idA == id || contacts[r].idB == id) {
            PendingEvent& e =
                events.emplace_back(PendingEvent{PendingEvent::Kind::Exit, contacts[r], nullptr, 0});
            e.pair.count = 0;
            e.pair.impulse = 0;
        } else {
            if (w != r) contacts[w] = contacts[r];
            ++w;
        }
    }
    contacts.resize(w);
    if (delivering || events.size() == before) return;
    // Outside a delivery the other side hears the exit now, while this collider still exists.
    delivering = true;
    for (size_t i = before; i < events.size(); ++i) {
        const PendingEvent e = events[i];
        deliverPair(e.kind, e.pair);
    }
    events.resize(before);
    delivering = false;
}

} // namespace eng::detail

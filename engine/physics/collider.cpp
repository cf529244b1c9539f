/*
 * Turns scene components into Bullet shapes and places them inside a Rigidbody or as collision
 * objects of their own. Enabling a collider, or changing its geometry while active, queues it in
 * pendingColliders; resolve() then finds the nearest active body and either merges the shape into
 * it or builds a standalone object, which a trigger gets even under a body. release() undoes
 * either outcome. shape() builds on demand through the subclass's createShape() and rebuilds when
 * the world scale has changed.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"

namespace eng {

using detail::toBt;

// ---------------------------------------------------------------- Collider

Collider::Collider(const Collider& o)
    : Component(o), center_(o.center_), trigger_(o.trigger_), material_(o.material_) {}

Collider::~Collider() {
    // Subclass members are already gone here, so a subclass whose shape points into its own data
    // must disable itself in its own destructor; world_ is then null and this does nothing.
    if (world_) onDisable();
}

void Collider::setCenter(const Vec3& c) {
    center_ = c;
    changed();
}

void Collider::setTrigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    changed();
}

void Collider::setMaterial(const PhysicsMaterial& m) {
    material_ = {std::max(0.0f, m.friction), std::clamp(m.bounciness, 0.0f, 1.0f)};
}

void Collider::onEnable() {
    world_ = PhysicsWorld::of(engine());
    if (!world_) {
        log::warn("Collider on '{}' has no physics world to join", object()->name());
        return;
    }
    auto& w = world_->impl();
    // The id is drawn once and survives disabling, so the collider keeps its order among the
    // others when it returns.
    if (id_ == 0) id_ = w.nextId++;
    w.colliders.insert(
        std::upper_bound(w.colliders.begin(), w.colliders.end(), this,
                         [](const Collider* a, const Collider* b) { return a->id() < b->id(); }),
        this);
    w.pendingColliders.push_back(this);
}

void Collider::onDisable() {
    if (!world_) return;
    auto& w = world_->impl();
    release();
    shape_.reset();
    w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), this), w.colliders.end());
    // Nulling instead of erasing keeps the other entries' positions, so readers of the queue must
    // skip nulls. It also catches duplicates, which repeated changed() calls leave behind.
    std::replace(w.pendingColliders.begin(), w.pendingColliders.end(), this, static_cast<Collider*>(nullptr));
    w.forgetCollider(*this);
    world_ = nullptr;
}

void Collider::dropWorld() {
    release();
    shape_.reset();
    world_ = nullptr;
}

void Collider::changed() {
    if (!world_ || !isActiveAndEnabled()) {
        shape_.reset();
        return;
    }
    // Release comes before the shape is freed, because a standalone collision object still points
    // at it. The collider is out of the simulation until its queued entry is resolved.
    release();
    shape_.reset();
    world_->impl().pendingColliders.push_back(this);
}

btCollisionShape* Collider::shape() {
    const Vec3 s = glm::abs(object()->lossyScale());
    if (!shape_ || s != shapeScale_) {
        shape_.reset(createShape(s));
        shapeScale_ = s;
    }
    return shape_.get();
}

void Collider::resolve() {
    release();
    Rigidbody* owner = nullptr;
    // The search starts at the collider's own object, so a body there wins over one on a parent.
    // Disabled bodies and those of another world are passed over.
    for (SceneObject* o = object(); o && !owner; o = o->parent()) {
        std::vector<Rigidbody*> bodies;
        o->getAll<Rigidbody>(bodies);
        for (Rigidbody* b : bodies)
            if (b->isActiveAndEnabled() && b->world() == world_) {
                owner = b;
                break;
            }
    }
    body_ = owner;
    if (owner && !trigger_) {
        merged_ = true;
        shape_.reset(); // built again for a moving body
        owner->attachPart(this);
    } else {
        buildStandalone();
    }
}

// Does nothing when neither outcome of resolve() applies. The object leaves the world before it is
// destroyed, since Bullet keeps raw pointers to it.
void Collider::release() {
    if (merged_ && body_) body_->detachPart(this);
    if (object_) {
        world_->impl().world.removeCollisionObject(object_.get());
        object_.reset();
    }
    if (merged_) shape_.reset();
    body_ = nullptr;
    merged_ = false;
}

void Collider::buildStandalone() {
    shape_.reset();
    object_ = std::make_unique<btCollisionObject>();
    object_->setCollisionShape(shape());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Here body_ is set only for a trigger under a body, as solid colliders are merged; it follows
    // its scene object, hence kinematic.
    flags |= body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object_->setCollisionFlags(flags);
    link_ = {};
    link_.body = body_;
    link_.collider = this;
    link_.layer = object()->layer();
    link_.trigger = trigger_;
    object_->setUserPointer(&link_);
    Vec3 p;
    Quat q;
    worldPose(p, q);
    object_->setWorldTransform(toBt(p, q));
    lastPose_ = object()->localToWorld();
    // Static scenery sleeps: Bullet then skips it against sleeping bodies.
    object_->forceActivationState(body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world_->impl().world.addCollisionObject(object_.get(), btBroadphaseProxy::AllFilter,
                                            btBroadphaseProxy::AllFilter);
}

void Collider::syncStandalone() {
    if (!object_) return;
    auto& w = world_->impl().world;
    if (object()->layer() != link_.layer) {
        link_.layer = object()->layer();
        w.refreshBroadphaseProxy(object_.get());
    }
    const Mat4& m = object()->localToWorld();
    if (m == lastPose_) return;
    lastPose_ = m;
    if (glm::abs(object()->lossyScale()) != shapeScale_) {
        changed(); // rescaled: a new shape at the next structure pass
        world_->impl().flushStructure();
        // changed() has destroyed the old object_, and a rebuilt one already has its pose, so the
        // steps below no longer apply.
        return;
    }
    Vec3 p;
    Quat q;
    worldPose(p, q);
    object_->setWorldTransform(toBt(p, q));
    // Setting the transform leaves the broadphase box at the old place; this moves it along.
    w.updateSingleAabb(object_.get());
}

void Collider::worldPose(Vec3& position, Quat& rotation) const {
    position = object()->transformPoint(center_);
    rotation = object()->rotation();
}

// Takes the world pose into the frame of the body, or of the collider's own object without one.
// Scale is not divided out: an unrotated body at x = 10 and a centre at x = 12 give 2, whatever
// the body's scale.
void Collider::localPose(Vec3& position, Quat& rotation) const {
    worldPose(position, rotation);
    const SceneObject* ref = body_ ? body_->object() : object();
    const Quat inv = glm::inverse(ref->rotation());
    position = inv * (position - ref->position());
    rotation = inv * rotation;
}

// ---------------------------------------------------------------- shapes

BoxCollider::BoxCollider(const Vec3& size, const Vec3& center) : size_(glm::abs(size)) {
    setCenter(center);
}

void BoxCollider::setSize(const Vec3& metres) {
    size_ = glm::abs(metres);
    changed();
}

btCollisionShape* BoxCollider::createShape(const Vec3& scale) {
    // Bullet takes half extents: size 2 at scale 3 gives 3. The floor keeps a flat box from having
    // zero thickness.
    return new btBoxShape(toBt(glm::max(size_ * scale * 0.5f, Vec3(1e-4f))));
}

SphereCollider::SphereCollider(float radius, const Vec3& center) : radius_(std::abs(radius)) {
    setCenter(center);
}

void SphereCollider::setRadius(float metres) {
    radius_ = std::abs(metres);
    changed();
}

btCollisionShape* SphereCollider::createShape(const Vec3& scale) {
    // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 2, 1) gives 1.
    return new btSphereShape(std::max(1e-4f, radius_ * std::max({scale.x, scale.y, scale.z})));
}

CapsuleCollider::CapsuleCollider(float radius, float height, int direction, const Vec3& center)
    : radius_(std::abs(radius)), height_(std::abs(height)), direction_(std::clamp(direction, 0, 2)) {
    setCenter(center);
}

void CapsuleCollider::setRadius(float metres) {
    radius_ = std::abs(metres);
    changed();
}

void CapsuleCollider::setHeight(float metres) {
    height_ = std::abs(metres);
    changed();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        log::warn("Capsule direction must be 0, 1 or 2 (got {}); kept {}", axis, direction_);
        return;
    }
    direction_ = axis;
    changed();
}

btCollisionShape* CapsuleCollider::createShape(const Vec3& scale) {
    const float along = scale[direction_];
    const float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
    const float r = std::max(1e-4f, radius_ * across);
    // Height includes the caps but Bullet's cylinder length does not: radius 0.5 and height 2 at
    // unit scale leave 2 - 1 = 1. A height below twice the radius leaves 0, a sphere.
    const float cylinder = std::max(0.0f, height_ * along - 2 * r);
    switch (direction_) {
    case 0:
        return new btCapsuleShapeX(r, cylinder);
    case 2:
        return new btCapsuleShapeZ(r, cylinder);
    default:
        return new btCapsuleShape(r, cylinder);
    }
}

MeshCollider::MeshCollider(std::shared_ptr<const PhysicsMesh> mesh, bool convex)
    : mesh_(std::move(mesh)), convex_(convex) {}

MeshCollider::MeshCollider(const MeshCollider& o)
    : ColliderOf<MeshCollider>(o), mesh_(o.mesh_), convex_(o.convex_) {}

MeshCollider::~MeshCollider() {
    // The triangle shape refers to triangles_: let go of the shape first.
    if (world()) onDisable();
}

void MeshCollider::setConvex(bool on) {
    convex_ = on;
    changed();
}

void MeshCollider::setMesh(std::shared_ptr<const PhysicsMesh> mesh) {
    mesh_ = std::move(mesh);
    changed();
}

btCollisionShape* MeshCollider::createShape(const Vec3& scale) {
    const size_t nv = mesh_ ? mesh_->vertices.size() : 0;
    if (nv == 0) {
        log::warn("MeshCollider on '{}' has no vertices", object()->name());
        return new btEmptyShape();
    }
    bool hull = convex_;
    // Bullet's BVH triangle shape is meant for objects that do not move, so a solid mesh on a body
    // falls back to its hull; a trigger keeps its triangles.
    if (!hull && attachedRigidbody() && !isTrigger()) {
        log::warn("MeshCollider on '{}' rides a body: using its convex hull", object()->name());
        hull = true;
    }
    if (hull) {
        auto* shape = new btConvexHullShape();
        for (const Vec3& v : mesh_->vertices)
            shape->addPoint(toBt(v * scale), false);
        shape->recalcLocalAabb();
        return shape;
    }
    auto tris = std::make_unique<btTriangleMesh>();
    size_t bad = 0;
    const auto& idx = mesh_->indices;
    // One or two leftover indices are ignored: 7 indices give 2 triangles.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (idx[i] >= nv || idx[i + 1] >= nv || idx[i + 2] >= nv) {
            ++bad;
            continue;
        }
        tris->addTriangle(toBt(mesh_->vertices[idx[i]] * scale), toBt(mesh_->vertices[idx[i + 1]] * scale),
                          toBt(mesh_->vertices[idx[i + 2]] * scale));
    }
    if (bad) log::warn("MeshCollider on '{}': skipped {} triangles with bad indices", object()->name(), bad);
    if (tris->getNumTriangles() == 0) {
        log::warn("MeshCollider on '{}' has no usable triangles", object()->name());
        return new btEmptyShape();
    }
    auto* shape = new btBvhTriangleMeshShape(tris.get(), true);
    triangles_ = std::move(tris); // only after the old shape (built on the old triangles) is gone
    return shape;
}

} // namespace eng

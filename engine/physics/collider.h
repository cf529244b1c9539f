#pragma once
// Colliders: the shapes of bodies and static scenery. A collider under a Rigidbody (on
// its object or a child, down to the next Rigidbody) is merged into that body's shape; a
// trigger rides along with it instead. A collider with no body is static: it follows its
// object when the object moves. Shapes take the object's scale when they are built.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/physics_link.h"
#include "engine/physics/physics_types.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleMesh;

namespace eng {

class PhysicsWorld;

class Collider : public Component {
  public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& localMetres);
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);
    const PhysicsMaterial& material() const { return material_; }
    void setMaterial(const PhysicsMaterial& m);

    // The body this collider belongs to or rides on; null for static colliders.
    Rigidbody* attachedRigidbody() const { return body_; }
    PhysicsWorld* world() const { return world_; }
    uint32_t id() const { return id_; }

    // --- used by the physics module
    // The shape in the owning body's (or, static, the object's) frame, with scale applied.
    virtual btCollisionShape* createShape(const Vec3& scale) = 0;
    btCollisionShape* shape();
    void resolve(); // joins a body or stands alone
    void release(); // out of every body and the Bullet world
    void dropWorld();
    void syncStandalone(); // static and riding triggers follow their object
    // Pose of the collider's centre relative to the owning body's object.
    void localPose(Vec3& position, Quat& rotation) const;
    btCollisionObject* standalone() const { return object_.get(); }
    detail::PhysicsLink& link() { return link_; }

  protected:
    void onEnable() override;
    void onDisable() override;
    void changed(); // the shape must be rebuilt

  private:
    void buildStandalone();
    void worldPose(Vec3& position, Quat& rotation) const;

    Vec3 center_{0, 0, 0};
    bool trigger_ = false;
    PhysicsMaterial material_;

    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr; // owning body (merged) or ridden body (trigger)
    bool merged_ = false;
    std::unique_ptr<btCollisionShape> shape_;
    Vec3 shapeScale_{0, 0, 0};
    std::unique_ptr<btCollisionObject> object_;
    detail::PhysicsLink link_;
    Mat4 lastPose_{0.0f};
    uint32_t id_ = 0;
};

template <typename T> class ColliderOf : public Collider {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

class BoxCollider : public ColliderOf<BoxCollider> {
  public:
    explicit BoxCollider(const Vec3& size = {1, 1, 1}, const Vec3& center = {0, 0, 0});
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& metres);
    btCollisionShape* createShape(const Vec3& scale) override;

  private:
    Vec3 size_;
};

class SphereCollider : public ColliderOf<SphereCollider> {
  public:
    explicit SphereCollider(float radius = 0.5f, const Vec3& center = {0, 0, 0});
    float radius() const { return radius_; }
    void setRadius(float metres);
    btCollisionShape* createShape(const Vec3& scale) override;

  private:
    float radius_;
};

class CapsuleCollider : public ColliderOf<CapsuleCollider> {
  public:
    // height is end to end, caps included; direction is the long axis: 0 x, 1 y, 2 z.
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1,
                             const Vec3& center = {0, 0, 0});
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void setRadius(float metres);
    void setHeight(float metres);
    void setDirection(int axis);
    btCollisionShape* createShape(const Vec3& scale) override;

  private:
    float radius_, height_;
    int direction_;
};

// Triangles in the collider object's local space.
struct PhysicsMesh {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices; // three per triangle
};

class MeshCollider : public ColliderOf<MeshCollider> {
  public:
    // convex: the hull of the vertices (the only kind a moving body can carry). Otherwise
    // a triangle mesh, for static scenery.
    explicit MeshCollider(std::shared_ptr<const PhysicsMesh> mesh = nullptr, bool convex = false);
    MeshCollider(const MeshCollider& other);
    ~MeshCollider() override;
    bool convex() const { return convex_; }
    void setConvex(bool on);
    void setMesh(std::shared_ptr<const PhysicsMesh> mesh);
    btCollisionShape* createShape(const Vec3& scale) override;

  private:
    std::shared_ptr<const PhysicsMesh> mesh_;
    bool convex_;
    std::unique_ptr<btTriangleMesh> triangles_;
};

} // namespace eng

#pragma once
// The physics world: one per engine, stepped once per fixed step (0.02 s of scaled time)
// right after the components' onFixedUpdate. Time scale 0 means no fixed steps, so nothing
// moves. Owns the Bullet world; components register themselves with it when enabled.
//
// One step, in order:
//   1. structure: colliders, bodies and joints enabled or changed since the last step join
//   2. push: kinematic targets, moved static colliders, teleported bodies, queued forces
//   3. simulate exactly one step of dt (no substeps, no interpolation)
//   4. pull: dynamic bodies write their world pose to their objects; freezes and the
//      maximum angular velocity are enforced; overloaded joints break
//   5. report: trigger and collision enter/stay/exit, then joint breaks, to listeners
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_types.h"

namespace eng {

namespace detail {
struct WorldImpl;
}

struct PhysicsWorldDef {
    Vec3 gravity{0, -9.81f, 0}; // m/s²
    int solverIterations = 6;   // solver passes per step of bodies without their own count
};

class PhysicsWorld : public EngineSystem {
  public:
    // Registers itself with the engine; destroy it before the engine.
    explicit PhysicsWorld(Engine& engine, const PhysicsWorldDef& def = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of an engine, or null when it has none.
    static PhysicsWorld* of(const Engine& engine);

    Engine& engine() const { return engine_; }

    Vec3 gravity() const;
    void setGravity(const Vec3& g);
    // The default for every body without its own count (Rigidbody::setSolverIterations).
    // Each simulation island (bodies touching or jointed, through moving bodies) solves its
    // contacts and joints with the highest count among its bodies; a joint between two
    // bodies with their own counts solves with the higher of the two.
    int solverIterations() const;
    void setSolverIterations(int iterations);

    // Layer matrix: pairs of layers (0..31) that never touch or trigger. Symmetric.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool layersIgnored(int a, int b) const;
    LayerMask collisionMask(int layer) const; // layers that layer touches
    // Two colliders that never touch (for colliders merged into one body, the whole body).
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool collisionIgnored(const Collider& a, const Collider& b) const;
    // Pairs kept: those of destroyed colliders go in batches, so this stays within a small
    // multiple of the live pairs however many levels come and go.
    size_t ignoredPairCount() const;

    // --- queries (see the world as of the last step, plus anything added since)
    // direction need not be unit; maxDistance in metres.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = kInfiniteDistance, LayerMask mask = kAllLayers,
                                      bool includeTriggers = false);
    // Every hit along the ray, nearest first (ties by collider creation order).
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = kInfiniteDistance, LayerMask mask = kAllLayers,
                                       bool includeTriggers = false);
    // A sphere of radius metres swept along direction; the first collider it touches.
    std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance = kInfiniteDistance, LayerMask mask = kAllLayers,
                                         bool includeTriggers = false);
    // Colliders overlapping the sphere, in creation order.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                         bool includeTriggers = false);
    // The same into out (cleared first), so a per-frame caller can reuse its buffer.
    void overlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                       LayerMask mask = kAllLayers, bool includeTriggers = false);

    // --- stepping
    void fixedStep(float dt) override;
    // One step of dt seconds outside the engine's loop (tools, tests).
    void step(float dt) { fixedStep(dt); }
    int64_t stepCount() const;

    detail::WorldImpl& impl() { return *impl_; }

  private:
    Engine& engine_;
    std::unique_ptr<detail::WorldImpl> impl_;
};

} // namespace eng

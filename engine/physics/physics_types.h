#pragma once
// Plain values shared by the physics API: force modes, axis freezes, materials, layer
// masks, ray hits and collision reports.
#include <cstdint>
#include <limits>

#include "engine/core/math.h"

namespace eng {

class Collider;
class Rigidbody;

// How addForce/addTorque interpret their vector. All are applied at the next step.
enum class ForceMode {
    Force,          // newtons, over one step, mass-dependent
    Acceleration,   // m/s², over one step, mass-independent
    Impulse,        // N·s, at once, mass-dependent
    VelocityChange, // m/s, at once, mass-independent
};

// Axis freezes in world axes; combine with |.
enum RigidbodyConstraints : uint32_t {
    FreezeNone = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// Surface response. Two touching surfaces use the average of each value.
struct PhysicsMaterial {
    float friction = 0.6f;   // Coulomb coefficient, 0..
    float bounciness = 0.0f; // restitution, 0..1
    bool operator==(const PhysicsMaterial&) const = default;
};

// Layers are 0..31; a mask has one bit per layer.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
inline constexpr LayerMask layerBit(int layer) {
    return 1u << static_cast<uint32_t>(layer);
}
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

struct RaycastHit {
    Vec3 point{0, 0, 0};  // world metres
    Vec3 normal{0, 1, 0}; // world, unit, facing the ray
    float distance = 0;   // metres from the origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the body carrying the collider, or null (static)
};

struct ContactPoint {
    Vec3 point{0, 0, 0};  // world metres, midway between the two surfaces
    Vec3 normal{0, 1, 0}; // world, unit, from the other collider toward this one
    float separation = 0; // metres, negative when overlapping
};

// What a listener learns about a contact between its collider and another one.
struct Collision {
    static constexpr int kMaxContacts = 4;
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the other collider's body, or null (static)
    Collider* thisCollider = nullptr;
    Vec3 relativeVelocity{0, 0, 0}; // m/s, other's velocity minus ours, before the step
    float impulse = 0;              // N·s, total normal impulse of this step's contacts
    int contactCount = 0;           // points reported in contacts (at most kMaxContacts)
    ContactPoint contacts[kMaxContacts];
};

} // namespace eng

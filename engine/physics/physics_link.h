#pragma once
// What a Bullet collision object stands for: the body and/or collider behind it. Kept in
// the owning component so filters and contact reports map Bullet objects back to ours.
#include <vector>

namespace eng {
class Collider;
class Rigidbody;
} // namespace eng

namespace eng::detail {

struct PhysicsLink {
    Rigidbody* body = nullptr;    // the body (or, for a trigger on a body, the body it rides)
    Collider* collider = nullptr; // a collider's own object, or a body with exactly one collider
    const std::vector<Collider*>* parts = nullptr; // a body's colliders, by compound child index
    int layer = 0;
    bool trigger = false;

    Collider* colliderAt(int childIndex) const {
        if (collider) return collider;
        if (parts && childIndex >= 0 && childIndex < static_cast<int>(parts->size()))
            return (*parts)[childIndex];
        return parts && !parts->empty() ? parts->front() : nullptr;
    }
};

} // namespace eng::detail

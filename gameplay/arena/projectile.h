#pragma once
// A tweened projectile a gun can pool: MoveToTarget flies it in a straight line at speed
// and switches it off on arrival. No arena rule launches one today (melee hits come from
// attack volumes, shots are instant rays); the ranged weapon keeps a pool of them.
#include "engine/core/object.h"

namespace Quorrel::Arena {

class Projectile : public eng::ComponentOf<Projectile> {
  public:
    float speed = 60; // m/s

    void MoveToTarget(const eng::Vec3& spawnPosition, const eng::Vec3& target);
};

} // namespace Quorrel::Arena

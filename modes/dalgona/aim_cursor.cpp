/*
 * Turns the tip's movement into enter events by testing spheres along the straight line from its
 * last position. The late update runs Sweep, which compares the colliders at each sample with
 * those at the sample before and tells the game controller about the new ones. Teleport restarts
 * this from the current position.
 */
#include "modes/dalgona/aim_cursor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "modes/dalgona/game_controller.h"

namespace Dalgona_Candy {

namespace {
constexpr int kMaxSamples = 256;
}

void DalgonaCandy_AimCursor::onStart() {
    if (auto* s = object()->get<eng::SphereCollider>()) radius = s->radius();
}

void DalgonaCandy_AimCursor::Teleport() {
    last_ = object()->position();
    hasLast_ = true;
    inside_.clear();
}

void DalgonaCandy_AimCursor::onLateUpdate(float) {
    Sweep();
}

void DalgonaCandy_AimCursor::Sweep() {
    eng::PhysicsWorld* world = eng::PhysicsWorld::of(engine());
    const eng::Vec3 now = object()->position();
    if (!world || !hasLast_) {
        Teleport();
        return;
    }
    const float dist = glm::length(now - last_);
    // last_ is left as it was, so tiny moves add up until they are long enough to sweep.
    if (dist < 1e-6f) return; // still: nothing new entered
    // Samples lie at most half a radius apart: 0.055 m at radius 0.02 gives 5.5, rounded up to 6.
    // The cap holds that spacing up to 2.56 m at this radius; longer moves are sampled more
    // coarsely. radius must be above zero.
    const int samples = std::clamp(int(std::ceil(dist / (radius * 0.5f))), 1, kMaxSamples);
    const eng::Collider* self = object()->get<eng::Collider>();
    for (int k = 1; k <= samples; ++k) {
        const eng::Vec3 p = last_ + (now - last_) * (float(k) / float(samples));
        world->overlapSphere(p, radius, hits_, eng::layerBit(kTouchLayer), true);
        nowIds_.clear();
        for (eng::Collider* c : hits_) {
            if (c == self) continue;
            // Recorded before the tests below, so a collider that is still inside stays known and
            // is not reported again at the next sample.
            nowIds_.push_back(c->id());
            if (std::binary_search(inside_.begin(), inside_.end(), c->id())) continue;
            DalgonaCandy_GameController* gc = DalgonaCandy_GameController::I();
            if (!gc) continue;
            eng::SceneObject* o = c->object();
            if (o->compareTag(path))
                gc->OnTouchPath(*o);
            else if (o->compareTag(star))
                gc->OnTouchStar(p);
        }
        // The binary search at the next sample needs inside_ sorted.
        std::sort(nowIds_.begin(), nowIds_.end());
        inside_.swap(nowIds_);
    }
    last_ = now;
}

} // namespace Dalgona_Candy

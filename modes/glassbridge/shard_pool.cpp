/*
 * Moves bursts of glass splinters by hand, with no physics bodies. Burst takes a set from freeSet
 * and gives its splinters new places, sizes and speeds; onUpdate then drops and spins them until
 * the set's time is up and hides it. A set's active flag is what marks it as in use, so hiding a
 * set is enough to return it to the pool.
 */
#include "modes/glassbridge/shard_pool.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render/components.h"

namespace GlassBridge {

namespace {
constexpr float kGravity = 9.81f; // m/s²
} // namespace

void ShardPool::make() {
    // One unit cube serves all splinters; Burst gives each its size through the scale.
    if (!mesh_) mesh_ = eng::meshes::box({1, 1, 1});
    Set& s = sets_.emplace_back();
    s.root = object()->scene()->create("ShardBurst", object());
    for (int i = 0; i < kShards; ++i) {
        eng::SceneObject* o = object()->scene()->create("Shard", s.root.get());
        o->add<eng::MeshRenderer>(mesh_, material);
        s.splinters.push_back({o});
    }
    s.root->setActive(false);
}

void ShardPool::Reserve(int bursts) {
    while (static_cast<int>(sets_.size()) < bursts)
        make();
}

ShardPool::Set& ShardPool::freeSet() {
    // The pool grows here only when it is empty; otherwise a busy pool reuses a set. With ages
    // 0.4, 2.1 and 1.3 and none hidden, the second is taken and its splinters jump to the new
    // place.
    if (sets_.empty()) make();
    Set* oldest = &sets_.front();
    for (Set& s : sets_) {
        if (!s.root->activeSelf()) return s;
        if (s.age > oldest->age) oldest = &s;
    }
    return *oldest;
}

void ShardPool::Burst(const eng::Vec3& at) {
    Set& s = freeSet();
    eng::Random& random = eng::Random::global();
    s.age = 0;
    s.root->setActive(true);
    s.root->setPosition({0, 0, 0});
    for (Splinter& p : s.splinters) {
        // The offset also gives the direction of flight: a splinter 0.5 m from the centre with a
        // factor of 3 leaves at 1.5 m/s, and one at the centre hardly moves sideways.
        const eng::Vec3 offset{random.range(-spread, spread), 0, random.range(-spread, spread)};
        p.object->setPosition(at + offset);
        p.object->setLocalEuler({random.range(0.0f, 360.0f), random.range(0.0f, 360.0f), 0});
        p.object->setLocalScale({random.range(0.18f, 0.5f), 0.03f, random.range(0.14f, 0.4f)});
        // Outward from the centre and down, the way a stamped-through pane goes.
        p.velocity = offset * random.range(2.0f, 4.0f) + eng::Vec3(0, random.range(-1.5f, 2.0f), 0);
        p.spin = {random.range(-400.0f, 400.0f), random.range(-300.0f, 300.0f),
                  random.range(-400.0f, 400.0f)};
    }
}

void ShardPool::HideAll() {
    for (Set& s : sets_)
        if (s.root) s.root->setActive(false);
}

int ShardPool::live() const {
    int n = 0;
    for (const Set& s : sets_)
        n += s.root && s.root->activeSelf();
    return n;
}

void ShardPool::onUpdate(float dt) {
    for (Set& s : sets_) {
        if (!s.root || !s.root->activeSelf()) continue;
        s.age += dt;
        // A splinter dropped from rest has fallen about 44 m by the end of the 3 s.
        if (s.age > kLife) {
            s.root->setActive(false);
            continue;
        }
        for (Splinter& p : s.splinters) {
            p.velocity.y -= kGravity * dt;
            eng::SceneObject* o = p.object.get();
            o->setPosition(o->position() + p.velocity * dt);
            o->setRotation(o->rotation() * eng::eulerDegrees(p.spin * dt));
        }
    }
}

} // namespace GlassBridge

/*
 * Gives each test its own engine, physics world and initially empty scene, and advances them by
 * whole fixed steps. SetUp loads the scene, and the builders need it, so they may be called only
 * after it has run. EventLog is a component to attach to either side of a contact. It turns
 * callbacks into strings that a test can compare once the steps are done.
 */
#pragma once
// A scene with a physics world, and builders for the bodies the physics tests use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace physics_test {

using namespace eng;

// Records every callback with the other collider's object name.
struct EventLog : ComponentOf<EventLog>, PhysicsListener {
    // One entry per callback in order of arrival, as kind:name. The name is copied, so an entry
    // outlives the object it speaks of.
    std::vector<std::string> events;
    // Copies of the collisions. The pointers inside them still refer to scene objects and are good
    // only while those live.
    std::vector<Collision> enters;
    // Stays are only counted, as they repeat while a contact lasts and would swamp the list.
    int stays = 0;
    void onTriggerEnter(Collider& o) override { events.push_back("trigger-enter:" + o.object()->name()); }
    void onTriggerExit(Collider& o) override { events.push_back("trigger-exit:" + o.object()->name()); }
    void onCollisionEnter(const Collision& c) override {
        events.push_back("collision-enter:" + c.collider->object()->name());
        enters.push_back(c);
    }
    void onCollisionStay(const Collision&) override { ++stays; }
    void onCollisionExit(const Collision& c) override {
        events.push_back("collision-exit:" + c.collider->object()->name());
    }
    void onJointBreak(ConfigurableJoint&, float) override { events.push_back("joint-break"); }
    int count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
};

struct PhysicsFixture : ::testing::Test {
    Engine engine;
    // Declared after the engine it refers to, so it is built second and destroyed first.
    PhysicsWorld physics{engine};
    Scene* scene = nullptr;

    // A derived fixture that overrides this must call it before building anything, since scene is
    // null until then.
    void SetUp() override {
        SceneRegistry::global().add("PhysicsTest", 0, [](Scene&) {});
        scene = engine.scenes().loadImmediate("PhysicsTest");
    }
    // One frame of exactly one fixed step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.tick(engine.time().fixedDeltaTime);
    }
    SceneObject* staticBox(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0) {
        SceneObject* o = scene->create(name);
        o->setPosition(pos);
        o->setLayer(layer);
        o->add<BoxCollider>(size);
        return o;
    }
    // The 1 m thick slab is centred at -0.5, which puts its top at y = 0. A unit box therefore
    // rests with its centre at 0.5.
    SceneObject* floor(int layer = 0) { return staticBox("Floor", {0, -0.5f, 0}, {40, 1, 40}, layer); }
    Rigidbody* dynamicBox(const std::string& name, const Vec3& pos, const Vec3& size = {1, 1, 1},
                          const RigidbodyDef& def = {}, int layer = 0) {
        SceneObject* o = scene->create(name);
        o->setPosition(pos);
        o->setLayer(layer);
        o->add<BoxCollider>(size);
        return o->add<Rigidbody>(def);
    }
    Rigidbody* dynamicSphere(const std::string& name, const Vec3& pos, float radius,
                             const RigidbodyDef& def = {}) {
        SceneObject* o = scene->create(name);
        o->setPosition(pos);
        o->add<SphereCollider>(radius);
        return o->add<Rigidbody>(def);
    }
};

} // namespace physics_test

#pragma once
// Figures with a skeleton, the Character controller's animator, a puppet and its balance
// behaviour, on a floor, in an engine with physics and animation. Shared by the ragdoll
// tests and benchmark.
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/ragdoll/ragdoll.h"

namespace ragdoll_test {

using namespace eng;

struct Figure {
    SceneObject* root = nullptr;
    Animator* animator = nullptr;
    PuppetMaster* puppet = nullptr;
    BehaviourPuppet* balance = nullptr;
};

struct PuppetWorld {
    Engine engine;
    PhysicsWorld physics;
    AnimationSystem animation{engine};
    Scene* scene = nullptr;

    explicit PuppetWorld(int solverIterations = 6)
        : physics(engine, PhysicsWorldDef{.solverIterations = solverIterations}) {
        SceneRegistry::global().add("RagdollTest", 0, [](Scene&) {});
        scene = engine.scenes().loadImmediate("RagdollTest");
        SceneObject* floor = scene->create("Floor");
        floor->setPosition({0, -0.5f, 0});
        floor->add<BoxCollider>(Vec3{200, 1, 200});
    }

    Figure figure(const std::string& name, const Vec3& at, float yawDegrees = 0, const PuppetDef& def = {}) {
        Figure f;
        f.root = scene->create(name);
        f.root->setPositionAndRotation(at, eulerDegrees({0, yawDegrees, 0}));
        Skeleton::build(*f.root);
        f.animator = f.root->add<Animator>(AnimLibrary::global().controller("Character"));
        f.puppet = f.root->add<PuppetMaster>(def);
        f.balance = f.root->add<BehaviourPuppet>();
        return f;
    }

    // Frames of exactly one physics step each.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.tick(0.02);
    }
    // Frames while the root runs along its forward at speed m/s.
    void run(const Figure& f, float speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            f.root->setPosition(f.root->position() + f.root->forward() * (speed * 0.02f));
            step();
        }
    }
};

// The largest distance of any muscle from its animated target, metres.
inline float worstError(const PuppetMaster& p) {
    float worst = 0;
    for (const Muscle& m : p.muscles())
        worst = std::max(worst, m.positionError());
    return worst;
}

} // namespace ragdoll_test

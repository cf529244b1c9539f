#pragma once
// A scene with a real camera (carrying a CameraBrain), helpers to add virtual cameras
// and targets, and a target that moves along a path given as a function of game time,
// so runs at different frame rates see the same motion.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/camera/camera.h"
#include "engine/core/engine.h"

namespace eng::test {

// Puts its object where path(game time) says, every update.
class PathMover : public ComponentOf<PathMover> {
  public:
    std::function<Vec3(double)> path;

  protected:
    void onUpdate(float) override {
        if (path) object()->setPosition(path(engine().time().time));
    }
};

struct CameraRig {
    Engine engine;
    Scene* scene = nullptr;
    SceneObject* cameraObject = nullptr;
    CameraBrain* brain = nullptr;

    CameraRig() {
        SceneRegistry::global().add("CameraTest", 91, [](Scene&) {});
        scene = engine.scenes().loadImmediate("CameraTest");
        cameraObject = scene->create("MainCamera");
        brain = cameraObject->add<CameraBrain>();
    }

    SceneObject* target(const char* name, Vec3 at) {
        SceneObject* o = scene->create(name);
        o->setPosition(at);
        return o;
    }
    VirtualCamera* vcam(const char* name, Vec3 at = {0, 0, 0}, int priority = 10) {
        SceneObject* o = scene->create(name);
        o->setPosition(at);
        auto* v = o->add<VirtualCamera>();
        v->priority = priority;
        return v;
    }
    void frames(int n, double dt) {
        for (int i = 0; i < n; ++i)
            engine.tick(dt);
    }
    // Runs until game time reaches `seconds` (frames of dt).
    void runUntil(double seconds, double dt) {
        while (engine.time().time < seconds - 1e-9)
            engine.tick(dt);
    }
    Vec3 cameraPosition() const { return cameraObject->position(); }
};

struct CameraFixture : ::testing::Test, CameraRig {};

inline void expectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace eng::test

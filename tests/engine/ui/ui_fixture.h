#pragma once
// A scene with a UI system on a 1080x1920 screen, and helpers to build elements and to
// press the mouse through the engine's input like a player would.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

namespace eng::test {

struct UiFixture : ::testing::Test {
    Engine engine;
    UISystem ui{engine};
    Scene* scene = nullptr;

    void SetUp() override {
        engine.input().setScreenSize(1080, 1920);
        SceneRegistry::global().add("UiTest", 90, [](Scene&) {});
        scene = engine.scenes().loadImmediate("UiTest");
        engine.addSystem(&ui);
    }
    void TearDown() override { engine.removeSystem(&ui); }

    void frame() { engine.tick(1.0f / 60.0f); }

    SceneObject* canvas(const char* name, int sortOrder = 0) {
        SceneObject* o = scene->create(name);
        o->add<RectTransform>();
        o->add<Canvas>()->sortOrder = sortOrder;
        return o;
    }
    // An element anchored (and pivoted) at a point of its parent, with a raycast image.
    SceneObject* box(SceneObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
                     bool image = true) {
        SceneObject* o = parent->createChild(name);
        o->add<RectTransform>()->place(anchor, pos, size);
        if (image) o->add<UIImage>();
        return o;
    }
    Button* button(SceneObject* parent, const char* name, Vec2 pos, Vec2 size, int* clicks) {
        SceneObject* o = box(parent, name, {0, 0}, pos, size);
        Button* b = o->add<Button>();
        b->onClick.add([clicks] { ++*clicks; });
        return b;
    }

    // The mouse comes over p, a frame shows what lies there, then the button goes down
    // (a press is weighed against what was on screen).
    void press(Vec2 p) {
        engine.input().queueMouse(0, Phase::Move, p);
        frame();
        engine.input().queueMouse(0, Phase::Down, p);
        frame();
    }
    void moveTo(Vec2 p) {
        engine.input().queueMouse(0, Phase::Move, p);
        frame();
    }
    void release(Vec2 p) {
        engine.input().queueMouse(0, Phase::Move, p);
        engine.input().queueMouse(0, Phase::Up, p);
        frame();
    }
    void click(Vec2 p) {
        press(p);
        release(p);
    }
    // Screen pixels of a point given in canvas units (y up) on the 1080x1920 reference.
    static Vec2 px(float x, float y) { return {x, 1920 - y}; }
};

} // namespace eng::test

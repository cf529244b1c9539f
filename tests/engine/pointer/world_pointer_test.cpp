#include "engine/pointer/world_pointer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "engine/render/render_world.h"
#include "engine/ui/ui.h"

using namespace eng;

namespace {

// Appends "<its object>:<collider hit>" for every press it gets.
struct PressLog : ComponentOf<PressLog>, WorldPressHandler {
    std::string* log = nullptr;
    void onWorldPress(const WorldPressEvent& e) override {
        *log += e.handler->name() + ":" + e.hit.collider->object()->name() + ",";
    }
};

// A camera at the origin looking along +z over a 1000x1000 screen, a UI system, and the
// world pointer added after it (as the game adds them).
struct WorldPointerTest : ::testing::Test {
    Engine engine;
    RenderWorld render{engine};
    PhysicsWorld physics{engine};
    UISystem ui{engine};
    WorldPointer pointer{engine};
    Scene* scene = nullptr;
    std::string log;

    void SetUp() override {
        engine.input().setScreenSize(1000, 1000);
        SceneRegistry::global().add("WorldPointerTest", 0, [](Scene&) {});
        scene = engine.scenes().loadImmediate("WorldPointerTest");
        engine.addSystem(&ui);
        engine.removeSystem(&pointer);
        engine.addSystem(&pointer);
        scene->create("Camera")->add<Camera>()->fieldOfView = 90;
    }
    // A 1 m box at a point; at depth z it covers pixel 500 + 500 x / z across.
    SceneObject* box(const std::string& name, Vec3 at, bool handler, SceneObject* parent = nullptr) {
        SceneObject* o = scene->create(name, parent);
        o->setPosition(at);
        o->add<BoxCollider>(Vec3(1, 1, 1));
        if (handler) o->add<PressLog>()->log = &log;
        return o;
    }
    void frame() { engine.tick(1.0 / 60.0); }
    void mousePress(Vec2 p) {
        engine.input().queueMouse(0, Phase::Move, p);
        engine.input().queueMouse(0, Phase::Down, p);
        frame();
        frame(); // held: no second press
        engine.input().queueMouse(0, Phase::Up, p);
        frame();
    }
    void touchPress(Vec2 p, int id) {
        engine.input().queueTouch(Phase::Down, p, id);
        frame();
        engine.input().queueTouch(Phase::Up, p, id);
        frame();
    }
};

TEST_F(WorldPointerTest, APressReachesTheNearestColliderUnderThePointerOnce) {
    box("Left", {-5, 0, 10}, true);  // pixel (250, 500)
    box("Right", {5, 0, 10}, true);  // pixel (750, 500)
    box("Shield", {3, 0, 6}, false); // in front of Right, no handler: it swallows the press
    frame();
    mousePress({250, 500});
    EXPECT_EQ(log, "Left:Left,");
    mousePress({750, 500});
    mousePress({500, 100}); // empty sky
    EXPECT_EQ(log, "Left:Left,");
    touchPress({250, 500}, 3);
    EXPECT_EQ(log, "Left:Left,Left:Left,");
}

TEST_F(WorldPointerTest, TheFirstEnabledHandlerUpTheParentsTakesTheChildsPress) {
    SceneObject* parent = scene->create("Crocodile");
    parent->add<PressLog>()->log = &log;
    SceneObject* tooth = box("Tooth", {0, 0, 10}, false, parent);
    frame();
    mousePress({500, 500});
    EXPECT_EQ(log, "Crocodile:Tooth,");
    tooth->add<PressLog>()->log = &log;
    mousePress({500, 500});
    EXPECT_EQ(log, "Crocodile:Tooth,Tooth:Tooth,");
    tooth->get<PressLog>()->setEnabled(false);
    parent->get<PressLog>()->setEnabled(false);
    mousePress({500, 500});
    EXPECT_EQ(log, "Crocodile:Tooth,Tooth:Tooth,");
}

TEST_F(WorldPointerTest, AnElementOfTheUiTakesThePressBeforeTheWorldBehindIt) {
    box("Left", {-5, 0, 10}, true);
    box("Right", {5, 0, 10}, true);
    SceneObject* canvas = scene->create("Canvas");
    canvas->add<RectTransform>();
    canvas->add<Canvas>()->referenceResolution = {1000, 1000};
    SceneObject* panel = canvas->createChild("Panel");
    // The left half of the screen.
    panel->add<RectTransform>()->place({0, 0}, {0, 0}, {500, 1000});
    auto* image = panel->add<UIImage>();
    frame();
    mousePress({250, 500});
    touchPress({250, 500}, 1);
    mousePress({750, 500});
    EXPECT_EQ(log, "Right:Right,");
    image->raycastTarget = false; // a picture that lets presses through
    frame();
    mousePress({250, 500});
    EXPECT_EQ(log, "Right:Right,Left:Left,");
}

TEST_F(WorldPointerTest, PickAnswersWithoutACameraOrWorldAsNothing) {
    box("Centre", {0, 0, 10}, true);
    frame();
    const auto hit = pointer.pick({500, 500});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    scene->findRoot("Camera")->setActive(false);
    EXPECT_FALSE(pointer.pick({500, 500}));
    mousePress({500, 500});
    EXPECT_EQ(log, "");
}

} // namespace

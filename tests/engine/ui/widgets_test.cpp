#include "ui_fixture.h"
#include <algorithm>
#include <cmath>

using namespace eng;
using eng::test::UiFixture;

namespace {
struct WidgetsTest : UiFixture {
    // A 1000-unit view 200 units up the screen, masked, scrolling a 3000-unit column.
    std::pair<ScrollRect*, RectTransform*> list() {
        SceneObject* view = box(canvas("Canvas"), "View", {0, 0}, {0, 200}, {1080, 1000});
        view->add<RectMask>();
        auto* scroll = view->add<ScrollRect>();
        auto* crt = view->createChild("Content")->add<RectTransform>();
        crt->anchorMin = {0, 1};
        crt->anchorMax = {1, 1};
        crt->pivot = {0.5f, 1};
        crt->sizeDelta = {0, 3000};
        scroll->content = crt;
        return {scroll, crt};
    }
};
} // namespace

TEST_F(WidgetsTest, TheJoystickAppearsUnderTheThumbAndClampsToItsRadius) {
    SceneObject* root = canvas("Canvas");
    Joystick* joy = Joystick::create(*root, 300);
    frame();
    SceneObject* bg = joy->background->object();
    EXPECT_FALSE(bg->activeSelf());
    EXPECT_EQ(joy->value(), Vec2(0, 0));

    press(px(400, 300));
    EXPECT_TRUE(bg->activeSelf());
    EXPECT_NEAR(ui.describe(*bg).center.x, 400, 0.01f);
    EXPECT_NEAR(ui.describe(*bg).center.y, 1920 - 300, 0.01f);

    moveTo(px(475, 300)); // half the radius to the right
    EXPECT_NEAR(joy->horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(joy->vertical(), 0, 1e-4f);
    moveTo(px(400, 900)); // far up: clamped to 1
    EXPECT_NEAR(joy->vertical(), 1, 1e-4f);
    moveTo(px(1400, 1300)); // far diagonal: the unit circle
    EXPECT_NEAR(glm::length(joy->value()), 1, 1e-4f);
    EXPECT_NEAR(joy->horizontal(), joy->vertical(), 1e-4f);
    ui.refresh();
    EXPECT_NEAR(glm::length(ui.describe(*joy->handle->object()).center - ui.describe(*bg).center), 150, 0.1f);

    release(px(1400, 1300));
    EXPECT_EQ(joy->value(), Vec2(0, 0));
    EXPECT_FALSE(bg->activeSelf());

    // Outside the zone (the top of the screen) the thumb does nothing.
    press(px(500, 1800));
    moveTo(px(700, 1800));
    EXPECT_EQ(joy->value(), Vec2(0, 0));
    release(px(700, 1800));

    // The driver's hold wins over no thumb and stays until cleared.
    joy->setExternal(3, -4);
    frame();
    frame();
    EXPECT_NEAR(joy->horizontal(), 0.6f, 1e-4f);
    EXPECT_NEAR(joy->vertical(), -0.8f, 1e-4f);
    EXPECT_TRUE(joy->held());
    joy->clearExternal();
    EXPECT_EQ(joy->value(), Vec2(0, 0));
    EXPECT_NEAR(glm::length(joystickValue({30, 40}, 100, 0.6f)), 0, 1e-6f); // inside the dead zone
}

// A fast thumb goes down and moves before the frame ends: the stick still appears where
// it went down and reads the move, with the mouse and with a touch.
TEST_F(WidgetsTest, AJoystickPressedAndMovedInOneFrameCentresWhereThePressWas) {
    SceneObject* root = canvas("Canvas");
    Joystick* joy = Joystick::create(*root, 300);
    frame();
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        if (touch) {
            engine.input().queueTouch(Phase::Down, px(400, 300), 5);
            engine.input().queueTouch(Phase::Move, px(475, 300), 5);
        } else {
            engine.input().queueMouse(0, Phase::Move, px(400, 300));
            frame();
            engine.input().queueMouse(0, Phase::Down, px(400, 300));
            engine.input().queueMouse(0, Phase::Move, px(475, 300));
        }
        frame();
        EXPECT_NEAR(ui.describe(*joy->background->object()).center.x, 400, 0.01f);
        EXPECT_NEAR(joy->horizontal(), 0.5f, 1e-4f);
        if (touch)
            engine.input().queueTouch(Phase::Up, px(475, 300), 5);
        else
            engine.input().queueMouse(0, Phase::Up, px(475, 300));
        frame();
        EXPECT_EQ(joy->value(), Vec2(0, 0));
    }
}

TEST_F(WidgetsTest, AListScrollsWithTheThumbGlidesOnAndStaysInBounds) {
    auto [scroll, crt] = list();
    SceneObject* content = crt->object();
    scroll->movement = ScrollMovement::Clamped;
    frame();
    EXPECT_NEAR(scroll->verticalPosition(), 1, 1e-4f);

    // The thumb moves the content up by what it moved (scale 1), after the drag threshold.
    press(px(500, 700));
    for (int i = 1; i <= 10; ++i)
        moveTo(px(500, 700 + i * 40.0f));
    EXPECT_NEAR(crt->anchoredPosition.y, 400, 0.01f);
    release(px(500, 1100));
    const float atRelease = crt->anchoredPosition.y;
    for (int i = 0; i < 30; ++i)
        frame();
    const float glided = crt->anchoredPosition.y;
    EXPECT_GT(glided, atRelease + 100);
    for (int i = 0; i < 300; ++i)
        frame();
    EXPECT_FLOAT_EQ(scroll->velocity.y, 0);

    // Flung hard past the end: stops at the bottom of the content.
    press(px(500, 300));
    for (int i = 1; i <= 20; ++i)
        moveTo(px(500, 300 + i * 200.0f));
    release(px(500, 4300));
    for (int i = 0; i < 200; ++i)
        frame();
    EXPECT_NEAR(crt->anchoredPosition.y, 2000, 0.01f); // 3000 tall in a 1000 view
    EXPECT_NEAR(scroll->verticalPosition(), 0, 1e-4f);

    // Elastic: pulled past the top it springs back.
    scroll->movement = ScrollMovement::Elastic;
    scroll->setVerticalPosition(1);
    press(px(500, 1000));
    for (int i = 1; i <= 5; ++i)
        moveTo(px(500, 1000 - i * 60.0f));
    EXPECT_LT(crt->anchoredPosition.y, 0);
    EXPECT_GT(crt->anchoredPosition.y, -300); // gives way less than the thumb moved
    release(px(500, 700));
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_NEAR(crt->anchoredPosition.y, 0, 0.5f);

    // Content outside the view's mask is clipped: commands carry the view's rectangle.
    bool clipped = false;
    for (const DrawCmd2D& c : ui.drawList().commands)
        clipped = clipped || c.clip == Vec4(0, 720, 1080, 1000);
    box(content, "Row", {0, 1}, {0, 0}, {1080, 100});
    frame();
    for (const DrawCmd2D& c : ui.drawList().commands)
        clipped = clipped || c.clip == Vec4(0, 720, 1080, 1000);
    EXPECT_TRUE(clipped);
}

TEST_F(WidgetsTest, TheWheelScrollsTheListUnderTheMouseWithinItsEnds) {
    auto [scroll, crt] = list(); // elastic: the wheel still stops at the ends
    frame();
    const auto wheel = [&](Vec2 at, Vec2 notches) {
        engine.input().queueScroll(notches, at);
        frame();
    };
    wheel(px(500, 700), {0, -1}); // towards the user: further down the list
    EXPECT_NEAR(crt->anchoredPosition.y, scroll->scrollSensitivity, 0.01f);
    wheel(px(500, 700), {0, 0.25f}); // a touchpad's fraction of a notch back
    EXPECT_NEAR(crt->anchoredPosition.y, 0.75f * scroll->scrollSensitivity, 0.01f);
    wheel(px(500, 700), {0, 40});
    EXPECT_NEAR(crt->anchoredPosition.y, 0, 0.01f);
    wheel(px(500, 700), {0, -40});
    EXPECT_NEAR(crt->anchoredPosition.y, 2000, 0.01f);
    wheel(px(500, 1500), {0, 5}); // above the list: nothing under the mouse scrolls
    EXPECT_NEAR(crt->anchoredPosition.y, 2000, 0.01f);
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_NEAR(crt->anchoredPosition.y, 2000, 0.01f); // no glide or spring after a wheel
}

TEST_F(WidgetsTest, TheDriverFindsCentresInteractabilityTextAndComponents) {
    SceneObject* root = canvas("Canvas");
    int clicks = 0;
    Button* b = button(root, "buttonClaim", {100, 100}, {400, 200}, &clicks);
    SceneObject* label = b->object()->createChild("Label");
    label->add<RectTransform>()->stretch();
    label->add<Text>("Claim x3");
    frame();
    UIElementInfo info = ui.describe(*b->object());
    EXPECT_TRUE(info.exists && info.active && info.onCanvas && info.interactable);
    EXPECT_EQ(info.center, px(300, 200));
    EXPECT_EQ(info.text, "Claim x3");
    EXPECT_EQ(info.components, (std::vector<std::string>{"RectTransform", "UIImage", "Button"}));

    // The driver clicks at the centre it reported.
    engine.input().queueMouse(0, Phase::Down, info.center);
    engine.input().queueMouse(0, Phase::Up, info.center);
    frame();
    EXPECT_EQ(clicks, 1);

    auto* group = root->add<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(ui.describe(*b->object()).interactable);
    group->interactable = true;
    b->object()->setActive(false);
    info = ui.describe(*b->object());
    EXPECT_FALSE(info.active);
    EXPECT_FALSE(info.interactable);
    // Fresh geometry even before a frame has laid the element out.
    b->object()->setActive(true);
    b->object()->get<RectTransform>()->anchoredPosition = {0, 0};
    EXPECT_EQ(ui.describe(*b->object()).center, px(200, 100));
}

TEST_F(WidgetsTest, NameTagsFollowTheirObjectAndHideBehindTheCamera) {
    // A camera at the origin looking down +z.
    const Mat4 proj = glm::perspectiveLH(glm::radians(60.0f), 1080.0f / 1920.0f, 0.1f, 100.0f);
    const Mat4 view = glm::lookAtLH(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0));
    ui.setViewProjection([&] { return proj * view; });
    canvas("Hud", 0);
    SceneObject* guy = scene->create("Contestant");
    auto* tag = guy->add<WorldLabel>();
    tag->text = "YOU";
    tag->offset = {0, 0, 0};
    guy->setPosition({0, 0, 10});
    frame();
    EXPECT_TRUE(tag->visible());
    EXPECT_NEAR(tag->screenPosition().x, 540, 0.5f);
    EXPECT_NEAR(tag->screenPosition().y, 960, 0.5f);
    EXPECT_FALSE(ui.drawList().vertices.empty());

    guy->setPosition({0, 0, -10});
    frame();
    EXPECT_FALSE(tag->visible());
    EXPECT_TRUE(ui.drawList().vertices.empty());

    // At the screen's edges a long tag slides in so none of it is cut off.
    tag->text = "A rather long name";
    const float halfWidth = 10 * std::tan(glm::radians(30.0f)) * 1080.0f / 1920.0f;
    for (const Vec3 at : {Vec3(halfWidth, 0, 10), Vec3(-halfWidth * 1.05f, 0, 10), Vec3(0, 5.7f, 10)}) {
        guy->setPosition(at);
        frame();
        ASSERT_TRUE(tag->visible()) << at.x;
        ASSERT_FALSE(ui.drawList().vertices.empty());
        for (const Vertex2D& v : ui.drawList().vertices) {
            EXPECT_GE(v.position.x, 0) << at.x;
            EXPECT_LE(v.position.x, 1080) << at.x;
            EXPECT_GE(v.position.y, 0) << at.y;
        }
    }
    tag->keepOnScreen = false; // a tag that may leave the screen still can
    guy->setPosition({halfWidth, 0, 10});
    frame();
    float right = 0;
    for (const Vertex2D& v : ui.drawList().vertices)
        right = std::max(right, v.position.x);
    EXPECT_GT(right, 1080);
}

TEST_F(WidgetsTest, AWorldCanvasProjectsAndTakesHitsWhereItIsSeen) {
    const Mat4 proj = glm::perspectiveLH(glm::radians(60.0f), 1080.0f / 1920.0f, 0.1f, 100.0f);
    const Mat4 view = glm::lookAtLH(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0));
    ui.setViewProjection([&] { return proj * view; });
    SceneObject* world = canvas("WorldCanvas");
    world->get<Canvas>()->mode = CanvasMode::World;
    world->get<RectTransform>()->sizeDelta = {400, 400};
    world->setPosition({0, 0, 5});
    world->setLocalScale({0.01f, 0.01f, 0.01f}); // 4 m wide
    int clicks = 0;
    SceneObject* btn = world->createChild("Tooth");
    btn->add<RectTransform>()->stretch();
    btn->add<UIImage>();
    btn->add<Button>()->onClick.add([&] { ++clicks; });
    frame();
    const UIElementInfo info = ui.describe(*btn);
    EXPECT_NEAR(info.center.x, 540, 0.5f);
    EXPECT_NEAR(info.center.y, 960, 0.5f);
    click({540, 960});
    EXPECT_EQ(clicks, 1);
    click({20, 20}); // outside the projected square
    EXPECT_EQ(clicks, 1);
    world->setPosition({0, 0, -5}); // behind the camera: not drawn, not hit
    frame();
    click({540, 960});
    EXPECT_EQ(clicks, 1);
}

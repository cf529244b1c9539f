/*
 * Checks where elements end up in screen pixels, measured down from the top, when their settings
 * are in canvas units with y up. Apart from the scale factor test, which asks a bare Canvas
 * directly, the tests build objects under a canvas, run a layout pass through ui.refresh() or a
 * whole frame, and only then read rectangles back with ui.describe(). A change to a transform, a
 * scale or the screen size therefore needs another pass before the next check.
 */
#include "ui_fixture.h"

using namespace eng;
using eng::test::UiFixture;

namespace {

// The size goes to sizeDelta, so on a stretched axis it is added to the anchors' span: -60 across
// a 1080 wide canvas leaves 1020.
struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Vec4 atFull;  // pixels on 1080x1920: x, y (top), width, height
    Vec4 atSmall; // pixels on 540x1200 (canvas 1080x2400 units, scale 0.5)
};

using LayoutTest = UiFixture;

// The component number in a failure message is 0 for x, 1 for top, 2 for width and 3 for height.
void expectRect(const Vec4& got, const Vec4& want, const char* what, const char* screen) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 0.01f) << what << " on " << screen << " component " << i;
}

} // namespace

TEST_F(LayoutTest, AnchoredElementsLandWhereTheirAnchorsPivotsAndOffsetsSayOnTwoScreens) {
    const LayoutCase cases[] = {
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}, {0, 0, 540, 1200}},
        // offsets min (20, 30), max (-40, -50): the size shrinks by 60 x 80 and shifts
        {"stretch inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-10, -10},
         {-60, -80},
         {20, 50, 1020, 1840},
         {10, 25, 510, 1160}},
        {"top left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 100}, {10, 10, 200, 100}, {5, 5, 100, 50}},
        {"bottom right",
         {1, 0},
         {1, 0},
         {1, 0},
         {-10, 10},
         {200, 100},
         {870, 1810, 200, 100},
         {435, 1145, 100, 50}},
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {300, 300},
         {390, 810, 300, 300},
         {195, 525, 150, 150}},
        {"centre, pivot bottom left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 100},
         {540, 860, 100, 100},
         {270, 550, 50, 50}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-100, 150}, {50, 0, 980, 150}, {25, 0, 490, 75}},
        {"right column",
         {1, 0},
         {1, 1},
         {1, 0.5f},
         {-20, 0},
         {160, -200},
         {900, 100, 160, 1720},
         {450, 50, 80, 1100}},
    };
    SceneObject* root = canvas("Canvas");
    std::vector<SceneObject*> objs;
    // objs keeps the order of cases, so one index finds both an element and its expected pixels.
    for (const LayoutCase& c : cases) {
        SceneObject* o = root->createChild(c.what);
        auto* rt = o->add<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        objs.push_back(o);
    }
    // The same objects are laid out on both screens, so the second pass also shows that a resize
    // moves existing elements. The top strip halves from 150 to 75 pixels, while the right column
    // becomes (2400 - 200) * 0.5 = 1100 high.
    for (int pass = 0; pass < 2; ++pass) {
        engine.input().setScreenSize(pass == 0 ? 1080 : 540, pass == 0 ? 1920 : 1200);
        ui.refresh();
        for (size_t i = 0; i < objs.size(); ++i) {
            const UIElementInfo info = ui.describe(*objs[i]);
            ASSERT_TRUE(info.onCanvas);
            expectRect(info.screenRect, pass == 0 ? cases[i].atFull : cases[i].atSmall, cases[i].what,
                       pass ? "small" : "full");
        }
    }
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentAndScaleAroundThePivot) {
    SceneObject* root = canvas("Canvas");
    SceneObject* panel = box(root, "Panel", {0, 1}, {100, -100}, {400, 200});
    // The pivot is the point that stays put in the scaling below, so the panel can only grow right
    // and down.
    panel->get<RectTransform>()->pivot = {0, 1};
    SceneObject* inner = panel->createChild("Inner");
    inner->add<RectTransform>()->stretch({10, 20}, {30, 40});
    ui.refresh();
    // Panel: x 100..500, top 100..300 in pixels; inner inset left 10, bottom 20, right 30, top 40.
    EXPECT_EQ(ui.describe(*inner).screenRect, Vec4(110, 140, 360, 140));

    // Press-to-grow: a 1.5 scale grows the panel about its pivot (its top left corner).
    panel->setLocalScale({1.5f, 1.5f, 1});
    ui.refresh();
    const Vec4 r = ui.describe(*panel).screenRect;
    EXPECT_NEAR(r.x, 100, 0.01f);
    EXPECT_NEAR(r.y, 100, 0.01f);
    EXPECT_NEAR(r.z, 600, 0.01f);
    EXPECT_NEAR(r.w, 300, 0.01f);
    // The inset grows with the panel: the left edge is 100 + 10 * 1.5 = 115 and the width 360 *
    // 1.5 = 540.
    const Vec4 in = ui.describe(*inner).screenRect;
    EXPECT_NEAR(in.x, 115, 0.01f);
    EXPECT_NEAR(in.z, 540, 0.01f);
}

TEST_F(LayoutTest, TheCanvasScaleMatchesWidthHeightOrABlend) {
    // By width the scale is 540 / 1080 = 0.5, by height 1200 / 1920 = 0.625. The half blend is
    // their geometric mean, about 0.5590; a plain average of 0.5625 would miss the tolerance.
    Canvas c;
    EXPECT_FLOAT_EQ(c.scaleFactor({540, 1200}), 0.5f);
    c.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(c.scaleFactor({540, 1200}), 0.625f);
    c.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(c.scaleFactor({540, 1200}), std::sqrt(0.5f * 0.625f), 1e-5f);
    EXPECT_FLOAT_EQ(c.scaleFactor({0, 0}), 1); // a window not yet sized
}

TEST_F(LayoutTest, AListLaysChildrenOutTopDownAndFitsItsLength) {
    SceneObject* root = canvas("Canvas");
    SceneObject* list = root->createChild("List");
    auto* rt = list->add<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 0};
    auto* layout = list->add<ListLayout>();
    layout->spacing = 20;
    layout->padding = {10, 10, 10, 10};
    std::vector<SceneObject*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(box(list, "Item", {0, 0}, {0, 0}, {0, 100}));
    // An inactive child takes neither its height nor a gap: the list is 240 long instead of 360,
    // and the third item starts at 10 + 100 + 20 = 130.
    items[1]->setActive(false);
    frame();
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 10 + 100 + 20 + 100 + 10);
    EXPECT_EQ(ui.describe(*items[0]).screenRect, Vec4(10, 10, 1060, 100));
    EXPECT_EQ(ui.describe(*items[2]).screenRect, Vec4(10, 130, 1060, 100));
}

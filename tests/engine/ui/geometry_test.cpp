#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "soft_raster.h"

using namespace eng;

namespace {

// A 100 x 100 element drawn 1:1 into pixels (y flipped: canvas units are y up).
struct Geometry {
    DrawList2D list;
    glm::mat3 toScreen{1, 0, 0, 0, -1, 0, 0, 100, 1};
    DrawContext ctx() {
        return DrawContext{list, toScreen, Rect{0, 0, 100, 100}, 1, {0, 0, 1e9f, 1e9f}, {1, 1}};
    }
};

} // namespace

TEST(FillGeometry, ARadialSweepCoversItsShareOfTheSquareAtEveryEighth) {
    for (FillOrigin origin : {FillOrigin::Top, FillOrigin::Right, FillOrigin::Bottom, FillOrigin::Left})
        for (bool cw : {true, false})
            for (int k = 0; k <= 8; ++k) {
                Geometry g;
                emitRadialFill(g.ctx(), Rect{0, 0, 100, 100}, {0, 0, 1, 1}, k / 8.0f, origin, cw,
                               {1, 1, 1, 1}, nullptr);
                EXPECT_NEAR(test::coveredArea(g.list), 10000.0f * k / 8, 1.0f)
                    << "eighths " << k << " cw " << cw;
            }
}

TEST(FillGeometry, AQuarterFromTheTopClockwiseIsTheTopRightQuadrant) {
    Geometry g;
    emitRadialFill(g.ctx(), Rect{0, 0, 100, 100}, {0, 0, 1, 1}, 0.25f, FillOrigin::Top, true, {1, 1, 1, 1},
                   nullptr);
    ASSERT_FALSE(g.list.vertices.empty());
    for (const Vertex2D& v : g.list.vertices) {
        // Screen pixels: the top right quadrant is x 50..100, y 0..50.
        EXPECT_GE(v.position.x, 50 - 1e-3f);
        EXPECT_LE(v.position.y, 50 + 1e-3f);
        // uv follows position (v down like the image rows).
        EXPECT_NEAR(v.uv.x, v.position.x / 100, 1e-4f);
        EXPECT_NEAR(v.uv.y, v.position.y / 100, 1e-4f);
    }
    // A counter-clockwise quarter from the top is the top left.
    Geometry h;
    emitRadialFill(h.ctx(), Rect{0, 0, 100, 100}, {0, 0, 1, 1}, 0.25f, FillOrigin::Top, false, {1, 1, 1, 1},
                   nullptr);
    for (const Vertex2D& v : h.list.vertices)
        EXPECT_LE(v.position.x, 50 + 1e-3f);
}

TEST(FillGeometry, AHorizontalBarCropsPositionAndTextureTogether) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        Vec4 pixels; // x0, y0, x1, y1 on screen
    };
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.3f, {0, 0, 30, 100}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.3f, {70, 0, 100, 100}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.25f, {0, 75, 100, 100}},
        {FillMethod::Vertical, FillOrigin::Top, 0.25f, {0, 0, 100, 25}},
        {FillMethod::Horizontal, FillOrigin::Left, 1.7f, {0, 0, 100, 100}}, // clamped
    };
    auto img = std::make_shared<Image>(4, 4);
    for (const Case& c : cases) {
        Geometry g;
        UIImage im;
        im.sprite.image = img;
        im.type = ImageType::Filled;
        im.fillMethod = c.method;
        im.fillOrigin = c.origin;
        im.fillAmount = c.amount;
        im.populate(g.ctx());
        ASSERT_EQ(g.list.vertices.size(), 4u);
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const Vertex2D& v : g.list.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(v.uv.x, v.position.x / 100, 1e-4f);
            EXPECT_NEAR(v.uv.y, v.position.y / 100, 1e-4f);
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(Vec4(lo, hi)[i], c.pixels[i], 1e-4f);
    }
    Geometry empty;
    UIImage none;
    none.type = ImageType::Filled;
    none.fillAmount = 0;
    none.populate(empty.ctx());
    EXPECT_TRUE(empty.list.vertices.empty());
}

TEST(SlicedGeometry, CornersKeepTheirSizeAndShrinkTogetherWhenTooSmall) {
    Sprite s;
    s.image = std::make_shared<Image>(40, 40);
    s.border = {10, 10, 10, 10};
    Geometry g;
    emitSliced(g.ctx(), Rect{0, 0, 100, 100}, s, {1, 1, 1, 1}, true);
    ASSERT_EQ(g.list.vertices.size(), 9u * 4);
    // The top-left corner quad: 10 x 10 pixels showing the sprite's first 10 x 10 texels.
    EXPECT_EQ(g.list.vertices[6 * 4 + 0].position, Vec2(0, 0));
    EXPECT_EQ(g.list.vertices[6 * 4 + 2].position, Vec2(10, 10));
    EXPECT_NEAR(g.list.vertices[6 * 4 + 2].uv.x, 0.25f, 1e-6f);

    Geometry small;
    emitSliced(small.ctx(), Rect{0, 0, 10, 100}, s, {1, 1, 1, 1}, false);
    EXPECT_NEAR(test::coveredArea(small.list), 10 * 100 - 0,
                1e-3f); // no centre, and the middle column is 0 wide
    for (const Vertex2D& v : small.list.vertices)
        EXPECT_LE(v.position.x, 10 + 1e-4f);
}

TEST(ImageGeometry, PreserveAspectFitsTheSpriteCentred) {
    UIImage im;
    im.sprite.image = std::make_shared<Image>(200, 100);
    im.preserveAspect = true;
    const Rect r = im.aspectRect({0, 0, 100, 100});
    EXPECT_EQ(r, (Rect{0, 25, 100, 50}));
}

// A text drawn ever larger or smaller (a name tag over a fighter as the camera moves) draws
// as a text laid out afresh at each scale: its glyphs, outline and alignment follow, and
// across a baked size it takes the glyphs of the new one.
TEST(TextGeometry, ATextDrawnAtANewScaleMatchesOneLaidOutThere) {
    const Vec2 scales[] = {{0.5f, 0.5f}, {0.62f, 0.62f}, {0.4f, 0.4f}, {1.3f, 1.3f}, {0.6f, 0.5f}};
    auto draw = [](Text& t, Vec2 k, DrawList2D& list) {
        const glm::mat3 toScreen{k.x, 0, 0, 0, -k.y, 0, 20, 400, 1};
        t.populate(DrawContext{list, toScreen, Rect{-150, 0, 300, 50}, 1, {0, 0, 1e9f, 1e9f}, k});
    };
    auto tag = [] {
        Text t("YOU <color=yellow>7</color>", 44);
        t.wrap = false;
        t.outlineWidth = 16; // thick enough to show it scaling
        t.alignment = TextAnchor::LowerCenter;
        return t;
    };
    Text moving = tag();
    for (const Vec2 k : scales) {
        DrawList2D drawn, fresh;
        draw(moving, k, drawn);
        Text once = tag();
        draw(once, k, fresh);
        ASSERT_EQ(drawn.vertices.size(), fresh.vertices.size()) << k.x;
        ASSERT_FALSE(drawn.vertices.empty());
        for (size_t i = 0; i < drawn.vertices.size(); ++i) {
            // Alignment snaps to whole pixels of the scale laid out at: within about a pixel.
            EXPECT_NEAR(drawn.vertices[i].position.x, fresh.vertices[i].position.x, 1.5f) << k.x << " " << i;
            EXPECT_NEAR(drawn.vertices[i].position.y, fresh.vertices[i].position.y, 1.5f) << k.x << " " << i;
            EXPECT_EQ(drawn.vertices[i].uv, fresh.vertices[i].uv) << k.x << " " << i;
        }
    }
}

// The overlay's plan: only what opaque quads drawn later paint over is left out, and what
// shows of the 3D view is exactly what they leave. (The pictures themselves are compared
// with and without the plan in offscreen_test.cpp.)
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/overlay_plan.h"

using namespace eng;

namespace {

constexpr int kW = 200, kH = 100;
constexpr uint32_t kOpaque = 0xff336699, kHalf = 0x80336699;

// Which of the list's quads are drawn, in order, by the index of their first corner / 4.
std::vector<int> drawnQuads(const OverlayPlan& plan) {
    std::vector<int> out;
    for (const auto& c : plan.commands())
        for (uint32_t i = 0; i < c.cmd.indexCount; i += 6)
            out.push_back(int(plan.indices()[c.cmd.firstIndex + i] / 4));
    return out;
}

struct Plan {
    DrawList2D list;
    OverlayPlan plan;
    TexelRegion texels{true, true};
    void run() {
        plan.run(list, kW, kH, [this](const Image&, Vec2, Vec2) { return texels; });
    }
};

} // namespace

TEST(OverlayPlan, WhatLaterOpaqueQuadsCoverIsLeftOutAndNothingElse) {
    struct Case {
        const char* name;
        Vec2 a0, a1;     // the quad underneath
        Vec2 b0, b1;     // drawn after it
        uint32_t bColor; // of the later quad
        bool hidden;     // whether the first one is left out
    };
    const Case cases[] = {
        {"inside an opaque quad", {20, 20}, {60, 60}, {10, 10}, {100, 90}, kOpaque, true},
        {"the very same rectangle", {10, 10}, {100, 90}, {10, 10}, {100, 90}, kOpaque, true},
        {"under a translucent quad", {20, 20}, {60, 60}, {10, 10}, {100, 90}, kHalf, false},
        {"a pixel column sticks out", {20, 20}, {101, 60}, {10, 10}, {100, 90}, kOpaque, false},
        // The later quad's edge at 100.5 runs through the centres of column 100: it may or may
        // not paint them, so the first one, reaching column 100, stays.
        {"an edge through pixel centres", {20, 20}, {100.5f, 60}, {10, 10}, {100.5f, 90}, kOpaque, false},
        {"a later quad too small to count", {20, 20}, {30, 30}, {19, 19}, {31, 31}, kOpaque, false},
    };
    for (const Case& c : cases) {
        Plan p;
        p.list.addQuad(c.a0, c.a1, {0, 0}, {1, 1}, kHalf);
        p.list.addQuad(c.b0, c.b1, {0, 0}, {1, 1}, c.bColor);
        p.run();
        const std::vector<int> want = c.hidden ? std::vector<int>{1} : std::vector<int>{0, 1};
        EXPECT_EQ(drawnQuads(p.plan), want) << c.name;
    }
}

TEST(OverlayPlan, OnlyQuadsThatSurelyPaintEveryPixelOpaqueCover) {
    struct Case {
        const char* name;
        TexelRegion texels;
        bool rotated, mirrored;
        bool covers;
    };
    const Case cases[] = {
        {"opaque texels", {true, false}, false, false, true},
        {"some clear texels", {false, false}, false, false, false},
        {"turned a little", {true, true}, true, false, false},
        // Drawn the other way round, its edges would not share pixel centres with its
        // neighbours' as the rasteriser's rule needs.
        {"mirrored", {true, true}, false, true, false},
    };
    const Image image(4, 4);
    for (const Case& c : cases) {
        Plan p;
        p.texels = c.texels;
        p.list.addQuad({20, 20}, {60, 60}, {0, 0}, {1, 1}, kHalf);
        Vec2 corners[4] = {{10, 10}, {100, 10}, {100, 90}, {10, 90}};
        if (c.rotated) corners[1].y += 1, corners[2].x += 1;
        if (c.mirrored) std::swap(corners[1], corners[3]);
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        p.list.addQuad4(corners, uv, kOpaque, &image, {0, 0, 1e9f, 1e9f});
        p.run();
        EXPECT_EQ(drawnQuads(p.plan).size(), c.covers ? 1u : 2u) << c.name;
    }
}

TEST(OverlayPlan, OpaqueQuadsMeetingAtOneCoordinateCoverTogetherAndTheViewShowsOnlyInAGap) {
    for (float seam : {50.0f, 50.5f, 50.3f}) {
        Plan p;
        p.list.addQuad({0, 0}, {kW, kH}, {0, 0}, {1, 1}, kHalf); // a full-screen tint
        p.list.addQuad({0, 0}, {kW, seam}, {0, 0}, {1, 1}, kOpaque);
        p.list.addQuad({0, seam}, {kW, kH}, {0, 0}, {1, 1}, kOpaque);
        p.run();
        EXPECT_EQ(drawnQuads(p.plan), (std::vector<int>{1, 2})) << "seam at " << seam;
        EXPECT_TRUE(p.plan.viewLeft().empty()) << "seam at " << seam;
    }
    // A strip between them that holds a row of pixel centres: the tint and the view show
    // there, the tint cut down to a scissor box around that row.
    Plan p;
    p.list.addQuad({0, 0}, {kW, kH}, {0, 0}, {1, 1}, kHalf);
    p.list.addQuad({0, 0}, {kW, 50.3f}, {0, 0}, {1, 1}, kOpaque);
    p.list.addQuad({0, 50.7f}, {kW, kH}, {0, 0}, {1, 1}, kOpaque);
    p.run();
    EXPECT_EQ(drawnQuads(p.plan), (std::vector<int>{0, 1, 2}));
    const PixelRect row{0, 50, kW, 51};
    const PixelRect& view = p.plan.viewLeft();
    EXPECT_EQ(std::tie(view.x0, view.y0, view.x1, view.y1), std::tie(row.x0, row.y0, row.x1, row.y1));
    const Vec4& tintClip = p.plan.commands()[0].cmd.clip;
    EXPECT_EQ(tintClip, Vec4(0, 50, kW, 1));
}

TEST(OverlayPlan, OpaqueQuadsAreMarkedAndWhiteTexelsDropTheirTexture) {
    Plan p;
    const Image image(4, 4);
    p.texels = {true, true};
    p.list.addQuad({0, 0}, {80, 80}, {0, 0}, {1, 1}, kHalf, &image);      // white, translucent colour
    p.list.addQuad({100, 0}, {180, 80}, {0, 0}, {1, 1}, kOpaque, &image); // white and opaque
    p.run();
    ASSERT_EQ(p.plan.commands().size(), 2u);
    EXPECT_EQ(p.plan.commands()[0].cmd.image, nullptr);
    EXPECT_FALSE(p.plan.commands()[0].opaque);
    EXPECT_EQ(p.plan.commands()[1].cmd.image, nullptr);
    EXPECT_TRUE(p.plan.commands()[1].opaque);

    Plan q; // texels that are not all white keep the texture
    q.texels = {true, false};
    q.list.addQuad({0, 0}, {80, 80}, {0, 0}, {1, 1}, kOpaque, &image);
    q.run();
    ASSERT_EQ(q.plan.commands().size(), 1u);
    EXPECT_EQ(q.plan.commands()[0].cmd.image, &image);
    EXPECT_TRUE(q.plan.commands()[0].opaque);
}

TEST(OverlayPlan, CommandsOfOtherTrianglesStayWholeUnlessCovered) {
    for (bool covered : {false, true}) {
        Plan p;
        // A lone triangle, the way a debug overlay's lists come.
        p.list.vertices = {{{20, 20}, {0, 0}, kHalf}, {{60, 20}, {0, 0}, kHalf}, {{20, 60}, {0, 0}, kHalf}};
        p.list.indices = {0, 1, 2};
        p.list.commands.push_back({nullptr, 0, 3, {0, 0, 150, 100}}); // a clip of its own: not joined
        p.list.addQuad({10, 10}, covered ? Vec2(100, 90) : Vec2(40, 90), {0, 0}, {1, 1}, kOpaque);
        p.run();
        ASSERT_EQ(p.plan.commands().size(), covered ? 1u : 2u);
        if (!covered) {
            EXPECT_EQ(p.plan.commands()[0].cmd.indexCount, 3u);
        }
        EXPECT_EQ(p.plan.stats().culled, covered ? 1 : 0);
    }
}

/*
 * Lays text out with a real font and checks line counts, widths, positions and the quads that come
 * out, not pixels. One font is loaded on first use and shared by the tests. Expected box sizes are
 * mostly multiples of a measured word, so they follow the font's own metrics. The last test
 * carries a layout on into a draw list to check the vertex count and the order of outline and
 * fill.
 */
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/text/text.h"

using namespace eng;

namespace {

const Font& font() {
    // A static local keeps the baked atlas between tests. If loading failed, each later call tries
    // again.
    static Font f;
    if (!f.loaded()) f.loadFile(std::string(QUORREL_BINARY_DIR) + "/assets/Fonts/DejaVuSans-Bold.ttf");
    return f;
}

// Natural width of the first line: wrapping is off and the box is huge, so nothing can break or
// shrink it. at() throws if the layout has no line.
float widthOf(std::string_view s, float size) {
    TextLayout l;
    TextStyle st;
    st.size = size;
    st.wrap = false;
    layoutText(font(), s, st, {1e6f, 1e6f}, l);
    return l.lines.at(0).width;
}

} // namespace

TEST(Font, BakesAnAtlasWithGlyphsKerningAndAFallbackBox) {
    ASSERT_TRUE(font().loaded());
    const Image& atlas = font().atlas();
    EXPECT_EQ(atlas.width, 1024);
    EXPECT_GE(atlas.height, 256);
    size_t inked = 0;
    // Starting at 3 and stepping by 4 visits only the alpha bytes of the RGBA pixels, so this
    // counts texels that are more than half covered.
    for (size_t i = 3; i < atlas.rgba.size(); i += 4)
        inked += atlas.rgba[i] > 128;
    EXPECT_GT(inked, 20000u);

    const Glyph* a = font().glyph('A', 80);
    const Glyph* v = font().glyph('V', 80);
    ASSERT_TRUE(a && v);
    EXPECT_LT(font().kerning(*a, *v), 0.0f); // "AV" tucks in
    // Kerning has to reach the layout as well as the glyph table, so the pair must come out
    // narrower than its letters measured apart.
    EXPECT_LT(widthOf("AV", 100), widthOf("A", 100) + widthOf("V", 100));

    // A character the font lacks draws the fallback box, never nothing or a crash.
    const Glyph* missing = font().glyph(0x4E2D, 40);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->empty);
    EXPECT_TRUE(font().hasGlyph(U'\u00E9'));
}

TEST(Font, ABrokenFileLeavesAnEmptyFontThatLaysOutNothing) {
    Font f;
    // Both ways of loading fail on the same object, which must then still be usable for a layout.
    EXPECT_FALSE(f.loadFile("/nonexistent/font.ttf"));
    EXPECT_FALSE(f.loadMemory(std::vector<unsigned char>(100, 7)));
    TextLayout l;
    layoutText(f, "hello", {}, {100, 100}, l);
    EXPECT_TRUE(l.quads.empty());
}

TEST(TextLayout, WrapsAtSpacesBreaksAtNewlinesAndAligns) {
    struct Case {
        const char* text;
        float width;
        bool wrap;
        size_t lines;
    };
    const float size = 40;
    const float wordW = widthOf("WORD", size);
    // With spaces much narrower than a word, 3.5 word widths hold all three words, 2.5 hold two
    // and 1.2 hold one. The unbroken word is 3 widths long, so at 1.7 it needs two lines. Empty
    // text still has one line.
    const Case cases[] = {
        {"WORD WORD WORD", wordW * 3.5f, true, 1},
        {"WORD WORD WORD", wordW * 2.5f, true, 2},
        {"WORD WORD WORD", wordW * 1.2f, true, 3},
        {"WORD WORD WORD", wordW * 1.2f, false, 1},
        {"WORD\nWORD", 1000, true, 2},
        {"WORD\n\nWORD", 1000, false, 3},
        {"WORDWORDWORD", wordW * 1.7f, true, 2}, // a word longer than the box breaks inside
        {"", 100, true, 1},
    };
    for (const Case& c : cases) {
        TextLayout l;
        TextStyle st;
        st.size = size;
        st.wrap = c.wrap;
        layoutText(font(), c.text, st, {c.width, 1000}, l);
        EXPECT_EQ(l.lines.size(), c.lines) << c.text << " in " << c.width;
        // Without wrapping a line may run past the box, as the 1.2 case does, so the width limit
        // applies to wrapped text only.
        if (c.wrap) {
            for (const TextLine& line : l.lines)
                EXPECT_LE(line.width, c.width + 0.5f) << c.text;
        }
    }

    // Centred and right-aligned lines sit in the middle and at the right of the box.
    TextLayout l;
    TextStyle st;
    st.size = size;
    st.hAlign = HAlign::Right;
    st.vAlign = VAlign::Bottom;
    layoutText(font(), "WORD WORD", st, {wordW * 1.5f, 400}, l);
    // The box is 1.5 words wide, so the second word moves to a line of its own, and the baselines
    // below can be compared.
    ASSERT_EQ(l.lines.size(), 2u);
    float right = 0, bottom = 0;
    for (const TextQuad& q : l.quads) {
        right = std::max(right, q.p1.x);
        bottom = std::max(bottom, q.p1.y);
    }
    // Quads follow the ink while alignment works on advances and line heights, so the slack grows
    // with the size: 6 pixels at the side and 14 at the bottom, where room for descenders remains.
    EXPECT_NEAR(right, wordW * 1.5f, size * 0.15f);
    EXPECT_NEAR(bottom, 400, size * 0.35f);
    EXPECT_GT(l.lines[1].baseline - l.lines[0].baseline, size);

    st.hAlign = HAlign::Center;
    st.vAlign = VAlign::Middle;
    layoutText(font(), "WORD", st, {400, 400}, l);
    float left = 1e9f;
    right = 0;
    for (const TextQuad& q : l.quads) {
        left = std::min(left, q.p0.x);
        right = std::max(right, q.p1.x);
    }
    EXPECT_NEAR((left + right) * 0.5f, 200, 3);
}

TEST(TextLayout, LineSpacingAndBestFit) {
    TextLayout a, b;
    TextStyle st;
    st.size = 40;
    layoutText(font(), "A\nB", st, {500, 500}, a);
    st.lineSpacing = 2;
    layoutText(font(), "A\nB", st, {500, 500}, b);
    // Spacing scales the distance between baselines, so 2 must double what the default gave.
    EXPECT_NEAR(b.lines[1].baseline - b.lines[0].baseline, 2 * (a.lines[1].baseline - a.lines[0].baseline),
                0.5f);

    // Best fit shrinks a long line into a narrow box and never grows a short one.
    st = {};
    // With best fit the size is the upper limit and minSize the lower one, so the result must land
    // between 10 and 100.
    st.size = 100;
    st.wrap = false;
    st.bestFit = true;
    st.minSize = 10;
    layoutText(font(), "A LONG LINE OF TEXT", st, {300, 200}, a);
    EXPECT_LT(a.size, 100);
    EXPECT_GE(a.size, 10);
    EXPECT_LE(a.extent.x, 300.5f);
    layoutText(font(), "HI", st, {300, 200}, b);
    EXPECT_EQ(b.size, 100);
}

TEST(TextLayout, ColoursQuadsAndDrawsOutlinesBeneath) {
    TextLayout l;
    TextStyle st;
    layoutText(font(), "a<color=red>b</color>", st, {500, 100}, l);
    // The tags leave no quads behind, only the two letters do.
    ASSERT_EQ(l.quads.size(), 2u);
    EXPECT_EQ(l.quads[1].color, Color::rgb(0xFF0000));
    DrawList2D list;
    TextDraw d;
    d.outlineWidth = 2;
    emitText(l, d, list);
    // Each of the two glyphs has 8 outline copies and one fill, and a quad has 4 vertices: (16 +
    // 2) * 4 = 72.
    EXPECT_EQ(list.vertices.size(), (2u * 8 + 2) * 4);
    EXPECT_EQ(list.vertices.back().color, packColor(Color::rgb(0xFF0000)));
    // Black in the first vertex and red in the last show that outlines are emitted before fills,
    // which puts them beneath.
    EXPECT_EQ(list.vertices.front().color, packColor({0, 0, 0, 1}));
    // Invalid bytes show as boxes, never crash.
    layoutText(font(), "\xFF\xFE ok \xC3", st, {500, 100}, l);
    // Two bad bytes, o, k and the cut-off byte make five quads; the spaces draw nothing.
    EXPECT_EQ(l.quads.size(), 5u);
}

#pragma once
// Text layout: rich text broken into lines inside a box (word wrap or none, "\n" breaks),
// aligned horizontally and vertically, optionally shrunk to fit, as glyph quads in box
// pixels (origin at the box's top left, y down). emitText() appends them to a draw list
// through any 2D placement, with an outline drawn as offset copies beneath.
#include <string_view>
#include <vector>

#include "engine/core/draw2d.h"
#include "engine/text/font.h"
#include "engine/text/rich_text.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 40; // pixels per em
    Color color{1, 1, 1, 1};
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true; // break lines at spaces to stay within the box's width
    bool richText = true;
    float lineSpacing = 1; // multiple of the font's line height
    bool bestFit = false;  // shrink (never grow) until the text fits the box
    float minSize = 10;    // pixels, the smallest best fit goes
};

struct TextQuad {
    Vec2 p0, p1; // box pixels
    Vec2 uv0, uv1;
    Color color;
};

struct TextLine {
    int firstQuad = 0;
    int quadCount = 0;
    float width = 0;    // pixels, trailing spaces excluded
    float baseline = 0; // pixels from the box top
};

struct TextLayout {
    std::vector<TextQuad> quads;
    std::vector<TextLine> lines;
    float size = 0;    // the size used (after best fit)
    Vec2 extent{0, 0}; // width of the widest line, height of the block
    const Image* atlas = nullptr;
    std::vector<RichChar> scratch; // reused between layouts
};

// Lays text out in a box of boxSize pixels. out is reused (no allocation once warm).
void layoutText(const Font& font, std::string_view text, const TextStyle& style, Vec2 boxSize,
                TextLayout& out);

struct TextDraw {
    // Box pixels to screen pixels: screen = origin + x * axisX + y * axisY.
    Vec2 origin{0, 0};
    Vec2 axisX{1, 0};
    Vec2 axisY{0, 1};
    float alpha = 1; // multiplies every colour
    Vec4 clip{0, 0, 1e9f, 1e9f};
    float outlineWidth = 0; // box pixels; 0: none
    Color outlineColor{0, 0, 0, 1};
};

void emitText(const TextLayout& layout, const TextDraw& draw, DrawList2D& out);

} // namespace eng

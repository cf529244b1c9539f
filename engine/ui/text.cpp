#include "engine/ui/text.h"

#include <cmath>

namespace eng {
namespace {
bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.size == b.size && a.color == b.color && a.hAlign == b.hAlign && a.vAlign == b.vAlign &&
           a.wrap == b.wrap && a.richText == b.richText && a.lineSpacing == b.lineSpacing &&
           a.bestFit == b.bestFit && a.minSize == b.minSize;
}
} // namespace

TextStyle Text::styleFor(float ppu) const {
    TextStyle s;
    // Layout runs in screen pixels so glyphs come from the right baked size.
    s.size = fontSize * ppu;
    s.minSize = minSize * ppu;
    s.color = drawColor();
    const int a = static_cast<int>(alignment);
    s.hAlign = static_cast<HAlign>(a % 3);
    s.vAlign = static_cast<VAlign>(a / 3);
    s.wrap = wrap;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    s.bestFit = bestFit;
    return s;
}

void Text::relayout(Vec2 box, float ppu) {
    const TextStyle style = styleFor(ppu);
    if (laidScale_ == ppu && laidBox_ == box && laidText_ == text && sameStyle(style, laidStyle_)) return;
    laidText_ = text;
    laidStyle_ = style;
    laidBox_ = box;
    laidScale_ = ppu;
    layoutText(font ? *font : Font::defaultFont(), text, style, box, layout_);
}

float Text::shownSize() const {
    return laidScale_ > 0 ? layout_.size / laidScale_ : fontSize;
}

Vec2 Text::preferredSize(float boxWidth) {
    relayout({boxWidth, 1e6f}, 1);
    return layout_.extent;
}

void Text::populate(const DrawContext& ctx) {
    // Screen pixels per unit along the element's axes (uniform scale assumed for glyphs).
    const float ppu = std::max(1e-4f, ctx.pixelScale.y);
    const Vec2 box{ctx.rect.width * ctx.pixelScale.x, ctx.rect.height * ctx.pixelScale.y};
    relayout(box, ppu);
    if (text.empty()) return;
    TextDraw d;
    // Box pixels: x right from the left edge, y down from the top edge of the rectangle.
    const Vec2 tl = mapPoint(ctx.toScreen, {ctx.rect.x, ctx.rect.y + ctx.rect.height});
    const Vec2 tr = mapPoint(ctx.toScreen, {ctx.rect.x + ctx.rect.width, ctx.rect.y + ctx.rect.height});
    const Vec2 bl = mapPoint(ctx.toScreen, {ctx.rect.x, ctx.rect.y});
    d.origin = tl;
    d.axisX = box.x > 0 ? (tr - tl) / box.x : Vec2(1, 0);
    d.axisY = box.y > 0 ? (bl - tl) / box.y : Vec2(0, 1);
    d.alpha = ctx.alpha;
    d.clip = ctx.clip;
    d.outlineWidth = outlineWidth * ppu;
    d.outlineColor = outlineColor;
    emitText(layout_, d, ctx.out);
}

} // namespace eng

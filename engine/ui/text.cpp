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

void Text::relayout(Vec2 rect, Vec2 pixelScale) {
    const Font& f = font ? *font : Font::defaultFont();
    const float ppu = std::max(1e-4f, pixelScale.y);
    const float aspect = pixelScale.x / ppu;
    // Glyphs scale with the element: a text whose size on screen changes (a world canvas
    // as the camera moves) keeps its layout while it draws from the same baked copy and
    // keeps its shape.
    if (laidScale_ > 0 && laidText_ == text && laidRect_ == rect && std::abs(aspect - laidAspect_) <= 0.01f &&
        sameStyle(styleFor(laidScale_), laidStyle_) &&
        f.bakeFor(layout_.size * ppu / laidScale_) == f.bakeFor(layout_.size))
        return;
    laidText_ = text;
    laidStyle_ = styleFor(ppu);
    laidRect_ = rect;
    laidScale_ = ppu;
    laidAspect_ = aspect;
    laidBox_ = rect * Vec2(aspect * ppu, ppu);
    layoutText(f, text, laidStyle_, laidBox_, layout_);
}

float Text::shownSize() const {
    return laidScale_ > 0 ? layout_.size / laidScale_ : fontSize;
}

Vec2 Text::preferredSize(float boxWidth) {
    relayout({boxWidth, 1e6f}, {1, 1});
    return layout_.extent;
}

void Text::populate(const DrawContext& ctx) {
    relayout({ctx.rect.width, ctx.rect.height}, ctx.pixelScale);
    if (text.empty()) return;
    TextDraw d;
    // Laid-out pixels onto the rectangle on screen: x right from the left edge, y down from
    // the top edge, however the element has been scaled since it was laid out.
    const Vec2 tl = mapPoint(ctx.toScreen, {ctx.rect.x, ctx.rect.y + ctx.rect.height});
    const Vec2 tr = mapPoint(ctx.toScreen, {ctx.rect.x + ctx.rect.width, ctx.rect.y + ctx.rect.height});
    const Vec2 bl = mapPoint(ctx.toScreen, {ctx.rect.x, ctx.rect.y});
    d.origin = tl;
    d.axisX = laidBox_.x > 0 ? (tr - tl) / laidBox_.x : Vec2(1, 0);
    d.axisY = laidBox_.y > 0 ? (bl - tl) / laidBox_.y : Vec2(0, 1);
    d.alpha = ctx.alpha;
    d.clip = ctx.clip;
    d.outlineWidth = outlineWidth * laidScale_;
    d.outlineColor = outlineColor;
    emitText(layout_, d, ctx.out);
}

} // namespace eng

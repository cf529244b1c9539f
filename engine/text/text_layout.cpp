/*
 * Places rich text in a box as glyph quads and later sends those quads to a draw list. layoutText
 * parses the text once into out.scratch, then runs layoutAt over it at the wanted size and, for
 * best fit, at smaller ones. layoutAt splits the characters into line ranges, then positions each
 * range, replacing the quads and lines of the pass before. emitText works from the finished
 * layout, whose atlas pointer is borrowed through the font and must still be valid then.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// One pass at a given size. Returns whether the text fits the box.
bool layoutAt(const Font& font, const TextStyle& style, float size, Vec2 box, TextLayout& out) {
    const std::vector<RichChar>& chars = out.scratch;
    out.quads.clear();
    out.lines.clear();
    out.size = size;
    const float lineStep = font.lineHeight() * size * style.lineSpacing;
    const float maxWidth = style.wrap ? box.x : 1e30f;

    // Break into lines: [start, end) ranges of chars with their widths.
    struct Range {
        size_t start, end;
        float width;
    };
    // Kept between calls for its capacity, one per thread so that concurrent layouts do not share
    // it.
    static thread_local std::vector<Range> ranges;
    ranges.clear();
    size_t lineStart = 0;
    float x = 0;
    size_t lastBreak = SIZE_MAX; // index of the last space on this line
    const Glyph* prev = nullptr;
    // Measures up to the last visible glyph, so trailing spaces do not shift centred or
    // right-aligned lines.
    auto lineWidth = [&](size_t s, size_t e) {
        float w = 0, wVisible = 0;
        const Glyph* p = nullptr;
        for (size_t k = s; k < e; ++k) {
            const Glyph* g = font.glyph(chars[k].cp, size);
            if (!g) continue;
            if (p) w += font.kerning(*p, *g) * size;
            w += g->advance * size;
            if (!isSpace(chars[k].cp)) wVisible = w;
            p = g;
        }
        return wVisible;
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t cp = chars[i].cp;
        if (cp == '\n') {
            ranges.push_back({lineStart, i, lineWidth(lineStart, i)});
            lineStart = i + 1;
            x = 0;
            prev = nullptr;
            lastBreak = SIZE_MAX;
            continue;
        }
        if (cp == '\r') continue;
        const Glyph* g = font.glyph(cp, size);
        if (!g) continue;
        float adv = g->advance * size + (prev ? font.kerning(*prev, *g) * size : 0);
        // A space never triggers a wrap, so spaces may hang past the edge. Other glyphs are tested
        // by their right edge, not their advance, and i > lineStart keeps a glyph wider than the
        // box from leaving an empty line before it.
        if (isSpace(cp)) {
            lastBreak = i;
        } else if (x + (g->offset1.x * size) > maxWidth && i > lineStart) {
            // Wrap: at the last space when there is one, else inside the word.
            size_t breakAt = lastBreak != SIZE_MAX ? lastBreak : i;
            ranges.push_back({lineStart, breakAt, lineWidth(lineStart, breakAt)});
            // The space at the break belongs to neither line. For "ab cd" overflowing at 'd' (i =
            // 4, lastBreak = 2), the first line is [0, 2) and the next starts at 3, so 'c' must be
            // measured again before 'd' is added.
            lineStart = lastBreak != SIZE_MAX ? lastBreak + 1 : i;
            while (lineStart < i && isSpace(chars[lineStart].cp))
                ++lineStart;
            lastBreak = SIZE_MAX;
            // Re-measure the carried-over part of the word.
            x = 0;
            prev = nullptr;
            for (size_t k = lineStart; k < i; ++k) {
                const Glyph* h = font.glyph(chars[k].cp, size);
                if (!h) continue;
                x += h->advance * size + (prev ? font.kerning(*prev, *h) * size : 0);
                prev = h;
            }
            adv = g->advance * size + (prev ? font.kerning(*prev, *g) * size : 0);
        }
        x += adv;
        prev = g;
    }
    // Added even for empty text, so ranges.size() - 1 below cannot wrap around.
    ranges.push_back({lineStart, chars.size(), lineWidth(lineStart, chars.size())});

    const float ascent = font.ascent() * size;
    // Line spacing applies only between lines: with a line height of 1.2, size 40, spacing 1.5 and
    // three lines, 48 + 2 * 72 = 192.
    const float blockHeight = font.lineHeight() * size + (ranges.size() - 1) * lineStep;
    const float vFactor = style.vAlign == VAlign::Top ? 0.0f : (style.vAlign == VAlign::Middle ? 0.5f : 1.0f);
    const float hFactor =
        style.hAlign == HAlign::Left ? 0.0f : (style.hAlign == HAlign::Center ? 0.5f : 1.0f);
    // Negative when the text is taller than the box and not top-aligned: a 140-pixel block centred
    // in 100 starts at -20.
    const float top = std::round((box.y - blockHeight) * vFactor);
    float widest = 0;
    for (size_t l = 0; l < ranges.size(); ++l) {
        const Range& r = ranges[l];
        TextLine line;
        line.firstQuad = static_cast<int>(out.quads.size());
        line.width = r.width;
        line.baseline = top + ascent + l * lineStep;
        widest = std::max(widest, r.width);
        float pen = std::round((box.x - r.width) * hFactor);
        const Glyph* p = nullptr;
        for (size_t k = r.start; k < r.end; ++k) {
            const Glyph* g = font.glyph(chars[k].cp, size);
            if (!g || chars[k].cp == '\r') continue;
            if (p) pen += font.kerning(*p, *g) * size;
            if (!g->empty) {
                const Vec2 base{pen, line.baseline};
                out.quads.push_back(
                    {base + g->offset0 * size, base + g->offset1 * size, g->uv0, g->uv1, chars[k].color});
            }
            pen += g->advance * size;
            p = g;
        }
        line.quadCount = static_cast<int>(out.quads.size()) - line.firstQuad;
        out.lines.push_back(line);
    }
    out.extent = {widest, blockHeight};
    const float slack = 0.5f; // rounding
    return blockHeight <= box.y + slack && widest <= box.x + slack;
}

} // namespace

void layoutText(const Font& font, std::string_view text, const TextStyle& style, Vec2 boxSize,
                TextLayout& out) {
    out.atlas = font.loaded() ? &font.atlas() : nullptr;
    parseRichText(text, style.color, style.richText, out.scratch);
    if (!font.loaded()) {
        out.quads.clear();
        out.lines.clear();
        out.extent = {0, 0};
        out.size = style.size;
        return;
    }
    const float size = std::max(1.0f, style.size);
    if (layoutAt(font, style, size, boxSize, out) || !style.bestFit) return;
    // Shrink in whole pixels: the largest size that fits, by bisection.
    int lo = static_cast<int>(std::max(1.0f, std::min(style.minSize, size)));
    int hi = static_cast<int>(size) - 1;
    int best = lo;
    // Relies on a size fitting whenever a larger one does. From 40 with a minimum of 10 and a true
    // limit of 24, it tries 24, 32, 28, 26 and 25. If nothing fits, best stays at the minimum and
    // the text overflows.
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (layoutAt(font, style, static_cast<float>(mid), boxSize, out)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // The last size tried may be one that failed, like the 25 above, so out is rebuilt at the best
    // one.
    layoutAt(font, style, static_cast<float>(best), boxSize, out);
}

void emitText(const TextLayout& layout, const TextDraw& d, DrawList2D& out) {
    if (!layout.atlas || d.alpha <= 0) return;
    auto put = [&](const TextQuad& q, Vec2 shift, const Color& c) {
        const Vec2 a = q.p0 + shift, b = q.p1 + shift;
        const Vec2 p[4] = {d.origin + a.x * d.axisX + a.y * d.axisY, d.origin + b.x * d.axisX + a.y * d.axisY,
                           d.origin + b.x * d.axisX + b.y * d.axisY,
                           d.origin + a.x * d.axisX + b.y * d.axisY};
        const Vec2 uv[4] = {q.uv0, {q.uv1.x, q.uv0.y}, q.uv1, {q.uv0.x, q.uv1.y}};
        out.addQuad4(p, uv, packColor({c.r, c.g, c.b, c.a * d.alpha}), layout.atlas, d.clip);
    };
    // The outlines of all glyphs go out before the first glyph itself, so none is drawn over a
    // neighbouring letter.
    if (d.outlineWidth > 0 && d.outlineColor.a > 0) {
        // Eight copies around each glyph read as a solid outline up to a few pixels wide.
        const float w = d.outlineWidth, s = w * 0.7071f;
        const Vec2 shifts[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {s, s}, {-s, s}, {s, -s}, {-s, -s}};
        for (const TextQuad& q : layout.quads) {
            Color c = d.outlineColor;
            // The outline fades with its glyph's colour; put then applies d.alpha as well.
            c.a *= q.color.a;
            for (const Vec2& sh : shifts)
                put(q, sh, c);
        }
    }
    for (const TextQuad& q : layout.quads)
        put(q, {0, 0}, q.color);
}

} // namespace eng

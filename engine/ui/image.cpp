/*
 * Builds the quads of UI images in element units, where y points up, and maps them to the screen.
 * UIImage::populate picks the shape from the image type: one rectangle, nine slices, a bar or a
 * radial sweep. Whatever the shape, its pieces end in DrawContext::quad, which applies the screen
 * mapping, the context's alpha and the clip. Texture v runs against y, so a rectangle's bottom is
 * paired with uv.w and its top with uv.y.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace eng {

void DrawContext::quad(const Vec2 (&p)[4], const Vec2 (&uv)[4], const Color& c, const Image* image) const {
    const Vec2 s[4] = {mapPoint(toScreen, p[0]), mapPoint(toScreen, p[1]), mapPoint(toScreen, p[2]),
                       mapPoint(toScreen, p[3])};
    out.addQuad4(s, uv, packColor({c.r, c.g, c.b, c.a * alpha}), image, clip);
}

void DrawContext::rect4(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& c,
                        const Image* image) const {
    // Starts at the top left and goes clockwise with y up, the order quad expects. uvMin belongs
    // to the min corner, so callers put the sprite's bottom v in it.
    const Vec2 p[4] = {{min.x, max.y}, max, {max.x, min.y}, min};
    const Vec2 uv[4] = {{uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}, uvMin};
    quad(p, uv, c, image);
}

Rect UIImage::aspectRect(const Rect& r) const {
    const Vec2 px = sprite.pixelSize();
    if (!preserveAspect || px.x <= 0 || px.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = px.x / px.y;
    Rect out = r;
    // Too wide, so the height decides: a 200x100 sprite in a 300x100 rectangle becomes 200 wide,
    // shifted right by 50.
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * 0.5f;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * 0.5f;
    }
    return out;
}

void emitSliced(const DrawContext& ctx, const Rect& r, const Sprite& s, const Color& c, bool fillCenter) {
    const Image* img = s.image.get();
    const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1;
    // Borders in units, shrunk together when the rectangle is smaller than both borders.
    float l = s.border.x / ppu, b = s.border.y / ppu, rr = s.border.z / ppu, t = s.border.w / ppu;
    // Borders of 20 and 20 in a width of 30 give k = 0.75 and 15 each, so the middle column
    // closes. The texture coordinates keep the full borders, which squeezes the corners instead of
    // cropping them.
    if (l + rr > r.width && l + rr > 0) {
        const float k = r.width / (l + rr);
        l *= k;
        rr *= k;
    }
    if (b + t > r.height && b + t > 0) {
        const float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    const float iw = img ? static_cast<float>(img->width) : 1, ih = img ? static_cast<float>(img->height) : 1;
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
    const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    // v runs down the image: the bottom of the rectangle is the sprite's last row.
    const float us[4] = {s.uvRect.x, s.uvRect.x + s.border.x / iw, s.uvRect.z - s.border.z / iw, s.uvRect.z};
    const float vs[4] = {s.uvRect.w, s.uvRect.w - s.border.y / ih, s.uvRect.y + s.border.w / ih, s.uvRect.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Skips strips with no area, such as a side without a border or a closed middle.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            ctx.rect4({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c, img);
        }
}

// Draws the swept part as a fan of triangles around the centre. The outer points are where the
// sweep starts, each corner it passes, and where it ends.
void emitRadialFill(const DrawContext& ctx, const Rect& r, Vec4 uv, float amount, FillOrigin origin,
                    bool clockwise, const Color& c, const Image* image) {
    amount = clamp01(amount);
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return;
    const Vec2 uvAt0{uv.x, uv.w}, uvAt1{uv.z, uv.y}; // at the rectangle's min and max corners
    if (amount >= 1) {
        ctx.rect4(r.min(), r.max(), uvAt0, uvAt1, c, image);
        return;
    }
    const Vec2 centre = r.center(), half = r.size() * 0.5f;
    constexpr float kTau = 6.28318530718f;
    float start = 0; // radians, counter-clockwise from +x (y up)
    switch (origin) {
    case FillOrigin::Right:
        start = 0;
        break;
    case FillOrigin::Top:
        start = kTau * 0.25f;
        break;
    case FillOrigin::Left:
        start = kTau * 0.5f;
        break;
    case FillOrigin::Bottom:
        start = kTau * 0.75f;
        break;
    }
    const float dir = clockwise ? -1.0f : 1.0f; // on screen, clockwise; y is up here
    const float sweep = amount * kTau;
    // Finds where a ray from the centre leaves the rectangle, by the nearer of the two edges it
    // heads for. With half = (50, 20) at 45 degrees, tx is about 70.7 and ty 28.3, giving (20, 20)
    // from the centre. The 1e30 stands in for a division by almost zero.
    auto boundary = [&](float a) {
        const Vec2 d{std::cos(a), std::sin(a)};
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    // The corners the sweep passes, in sweep order, between its two boundary points.
    Vec2 pts[6];
    // Two boundary points and at most four corners fill pts.
    int n = 0;
    pts[n++] = boundary(start);
    float cornerAt[4];
    Vec2 corners[4] = {r.max(), {r.x, r.y + r.height}, r.min(), {r.x + r.width, r.y}};
    for (int k = 0; k < 4; ++k) {
        const Vec2 d = corners[k] - centre;
        // The corner's angle, measured from start in the direction of the sweep and made positive,
        // so it compares directly with sweep.
        float a = (std::atan2(d.y, d.x) - start) * dir;
        a = std::fmod(a, kTau);
        if (a < 0) a += kTau;
        cornerAt[k] = a;
    }
    int order[4] = {0, 1, 2, 3};
    std::sort(order, order + 4, [&](int a, int b) { return cornerAt[a] < cornerAt[b]; });
    // A quarter fill from Right, counter-clockwise in a square, passes only the top right corner:
    // three points, two triangles.
    for (int k : order)
        if (cornerAt[k] > 1e-6f && cornerAt[k] < sweep) pts[n++] = corners[k];
    pts[n++] = boundary(start + dir * sweep);
    auto uvOf = [&](Vec2 p) {
        const Vec2 t = (p - r.min()) / r.size();
        return uvAt0 + (uvAt1 - uvAt0) * t;
    };
    const Vec2 uvC = uvOf(centre);
    for (int k = 0; k + 1 < n; ++k) {
        // A triangle as a quad whose last two corners meet; wound clockwise on screen.
        const Vec2 a = clockwise ? pts[k] : pts[k + 1], b = clockwise ? pts[k + 1] : pts[k];
        const Vec2 p[4] = {centre, a, b, b};
        const Vec2 q[4] = {uvC, uvOf(a), uvOf(b), uvOf(b)};
        ctx.quad(p, q, c, image);
    }
}

void UIImage::populate(const DrawContext& ctx) {
    const Color c = drawColor();
    if (c.a <= 0) return;
    const Image* img = sprite.image.get();
    const Vec4 uv = img ? sprite.uvRect : Vec4(0, 0, 1, 1);
    const Vec2 uvAt0{uv.x, uv.w}, uvAt1{uv.z, uv.y};
    switch (type) {
    case ImageType::Sliced:
        if (img) {
            emitSliced(ctx, ctx.rect, sprite, c, fillCenter);
            return;
        }
        // Without an image there is nothing to slice, so a plain rectangle is drawn.
        [[fallthrough]];
    case ImageType::Simple: {
        const Rect r = aspectRect(ctx.rect);
        ctx.rect4(r.min(), r.max(), uvAt0, uvAt1, c, img);
        return;
    }
    case ImageType::Filled: {
        const Rect r = aspectRect(ctx.rect);
        const float f = clamp01(fillAmount);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Radial360) {
            emitRadialFill(ctx, r, uv, f, fillOrigin, fillClockwise, c, img);
            return;
        }
        // A bar along one axis, growing from its origin's side.
        Vec2 p0 = r.min(), p1 = r.max(), t0{0, 0}, t1{1, 1};
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        const bool fromMax = fillOrigin == (axis == 0 ? FillOrigin::Right : FillOrigin::Top);
        // A quarter fill from Right at width 200 keeps the right 50 units and starts the texture
        // at 0.75, so the bar reveals the image rather than squeezing it.
        const float length = r.size()[axis] * f;
        if (fromMax) {
            p0[axis] = p1[axis] - length;
            t0[axis] = 1 - f;
        } else {
            p1[axis] = p0[axis] + length;
            t1[axis] = f;
        }
        // Here the slices are fitted to the shortened bar, so the borders at both ends are kept
        // instead of being cut off by the fill.
        if (slicedFill && img) {
            emitSliced(ctx, Rect{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y}, sprite, c, fillCenter);
            return;
        }
        ctx.rect4(p0, p1, uvAt0 + (uvAt1 - uvAt0) * t0, uvAt0 + (uvAt1 - uvAt0) * t1, c, img);
        return;
    }
    }
}

} // namespace eng

/*
 * Draws the figure's textures pixel by pixel and keeps them for reuse. drawOutfitAtlas lays down
 * the pattern, the swatches and then the face through a Painter, taking its colours from the skin
 * and outfit looks; drawBibPlate does the same for a number plate. AvatarTextures sits in front of
 * both: get turns a path into ids and passes them to atlasFor, which holds atlases strongly, while
 * bib holds plates weakly. The drawing depends only on the ids, so the same request gives the same
 * picture on every run.
 */
#include "gameplay/avatar/avatar_texture.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/baked_image.h"
#include "engine/core/log.h"
#include "gameplay/avatar/avatar_look.h"

namespace Quorrel {

namespace {
using eng::Color;
using eng::Image;
using eng::Vec2;

Color mix(const Color& a, const Color& b, float t) {
    return {eng::lerp(a.r, b.r, t), eng::lerp(a.g, b.g, t), eng::lerp(a.b, b.b, t), 1};
}
// A factor below 1 darkens and one above 1 brightens, capped at full. The result is opaque
// whatever the alpha of c.
Color shade(const Color& c, float f) {
    return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), 1};
}

// Pixel painting with soft edges: every shape is a distance field, covered where the
// distance is below zero and blended over one pixel at the rim.
class Painter {
  public:
    explicit Painter(Image& img) : img_(img) {}

    // Blends over what is already there and leaves the pixel opaque, even at a soft rim, so the
    // ground has to be painted before the shapes on it. Points outside the image are dropped,
    // which lets callers overshoot the edges. The alpha of c is ignored; only the alpha argument
    // counts.
    void put(int x, int y, const Color& c, float alpha = 1) {
        if (x < 0 || y < 0 || x >= img_.width || y >= img_.height || alpha <= 0) return;
        uint8_t* p = img_.pixel(x, y);
        const float a = std::min(1.0f, alpha);
        p[0] = uint8_t(std::lround(p[0] * (1 - a) + 255 * std::clamp(c.r, 0.0f, 1.0f) * a));
        p[1] = uint8_t(std::lround(p[1] * (1 - a) + 255 * std::clamp(c.g, 0.0f, 1.0f) * a));
        p[2] = uint8_t(std::lround(p[2] * (1 - a) + 255 * std::clamp(c.b, 0.0f, 1.0f) * a));
        p[3] = 255;
    }
    // The far edges x1 and y1 are excluded, so rectangles sharing an edge meet without overlap.
    void rect(int x0, int y0, int x1, int y1, const Color& c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                put(x, y, c);
    }
    // An ellipse centred at (cx, cy) with radii (rx, ry), pixels.
    void ellipse(float cx, float cy, float rx, float ry, const Color& c, int clipX0 = 0, int clipY0 = 0,
                 int clipX1 = 1 << 20, int clipY1 = 1 << 20) {
        // The box reaches past the radii to take in the blended rim.
        const int x0 = std::max(clipX0, int(cx - rx - 1)), x1 = std::min(clipX1, int(cx + rx + 2));
        const int y0 = std::max(clipY0, int(cy - ry - 1)), y1 = std::min(clipY1, int(cy + ry + 2));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                // Exact for a circle, an approximation for other ellipses. With both radii 4.5, a
                // pixel centre 4 away gives d = -0.5 and full cover, 4.5 away gives half, and 5
                // away gives none.
                const float d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
                put(x, y, c, 0.5f - d);
            }
    }
    // A thick stroke from a to b (round ends), width w pixels.
    void stroke(Vec2 a, Vec2 b, float w, const Color& c) {
        const int x0 = int(std::min(a.x, b.x) - w - 1), x1 = int(std::max(a.x, b.x) + w + 2);
        const int y0 = int(std::min(a.y, b.y) - w - 1), y1 = int(std::max(a.y, b.y) + w + 2);
        const Vec2 ab = b - a;
        // The floor keeps a stroke whose ends coincide from dividing by zero; it comes out as a
        // round dot.
        const float len2 = std::max(1e-6f, glm::dot(ab, ab));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Vec2 p{x + 0.5f, y + 0.5f};
                // The nearest point on the segment; clamping it to the ends is what makes them
                // round.
                const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
                const float d = glm::length(p - (a + ab * t)) - w * 0.5f;
                put(x, y, c, 0.5f - d);
            }
    }

  private:
    // Borrowed, so the image must outlive the painter.
    Image& img_;
};

struct Px {
    int x0, y0, x1, y1;
};
// Region to pixels: kTrim becomes 128, 0 to 160, 32. The atlas regions lie on eighths of 256, so
// the truncation loses nothing.
Px px(const UvRect& r) {
    const float s = atlas::kSize;
    return {int(r.u0 * s), int(r.v0 * s), int(r.u1 * s), int(r.v1 * s)};
}

// The tracksuit pattern, tileable across its region: u runs around a limb or the torso,
// v along it. Vertical bands at u = 1/4 and 3/4 fall on the figure's sides.
void paintPattern(Painter& p, const SkinLook& skin, const OutfitLook& outfit) {
    const Px r = px(atlas::kPattern);
    const int w = r.x1 - r.x0, h = r.y1 - r.y0;
    const Color night = Color::rgb(0x1f2a56);
    const Color base = outfit.pattern == SuitPattern::Night ? night : skin.suit;
    // The base fills the whole region first, since the soft-edged shapes blend into it.
    p.rect(r.x0, r.y0, r.x1, r.y1, base);
    // The region is 128 wide, so the bands centre on 32 and 96; a width of 8 covers columns 28 to
    // 35 and 92 to 99.
    auto sideStripes = [&](const Color& c, int width) {
        for (int side : {w / 4, 3 * w / 4})
            p.rect(r.x0 + side - width / 2, r.y0, r.x0 + side + width / 2, r.y1, c);
    };
    switch (outfit.pattern) {
    case SuitPattern::Plain:
        sideStripes(skin.trim, 8);
        break;
    case SuitPattern::Stripes:
        // An 8 px stripe every 20 px. The last one starts at 251 and would end at 259; the region
        // reaches the image's bottom edge, so put cuts it at 256.
        for (int y = 0; y < h; y += 20)
            p.rect(r.x0, r.y0 + y + 11, r.x1, r.y0 + y + 19, skin.trim);
        break;
    case SuitPattern::Dots:
        // Odd rows shift by half the 18 px spacing. The clip rectangle cuts dots at the region's
        // border.
        for (int y = 0, row = 0; y < h; y += 18, ++row)
            for (int x = (row % 2) * 9; x < w + 9; x += 18)
                p.ellipse(float(r.x0 + x), float(r.y0 + y + 9), 4.5f, 4.5f, skin.trim, r.x0, r.y0, r.x1,
                          r.y1);
        break;
    case SuitPattern::Checks: {
        const Color dark = shade(skin.suit, 0.62f);
        // The region holds 8 by 16 squares. An even count around means the first and last columns
        // differ, so the checks carry on across the seam.
        for (int y = 0; y < h; y += 16)
            for (int x = 0; x < w; x += 16)
                if (((x / 16) + (y / 16)) % 2) p.rect(r.x0 + x, r.y0 + y, r.x0 + x + 16, r.y0 + y + 16, dark);
        break;
    }
    case SuitPattern::Night:
        // The order matters: the narrow trim line goes on top of the wider band in the suit's own
        // colour.
        sideStripes(skin.suit, 10);
        sideStripes(skin.trim, 3);
        break;
    case SuitPattern::Camo: {
        const Color olive = Color::rgb(0x5b6b3a), brown = Color::rgb(0x6e5236),
                    sand = mix(skin.suit, Color::rgb(0xc9b98a), 0.5f);
        p.rect(r.x0, r.y0, r.x1, r.y1, olive);
        // Fixed blotches (no random draw: textures must be the same on every run).
        static const float kBlots[][4] = {{14, 20, 16, 10},  {70, 36, 20, 12},   {108, 90, 14, 18},
                                          {34, 96, 22, 12},  {84, 150, 18, 14},  {20, 170, 14, 16},
                                          {60, 212, 24, 12}, {112, 236, 14, 10}, {100, 8, 12, 9},
                                          {40, 60, 10, 8},   {6, 230, 12, 14},   {64, 120, 9, 12}};
        // Each blot is a centre and two radii relative to the region, and its place in the table
        // picks the colour: 0, 3, 6 and 9 are brown, 1, 4, 7 and 10 sand, the rest a darker suit
        // colour. Inserting a row recolours those after it.
        int i = 0;
        for (const auto& b : kBlots) {
            const Color c = i % 3 == 0 ? brown : (i % 3 == 1 ? sand : shade(skin.suit, 0.7f));
            p.ellipse(r.x0 + b[0], r.y0 + b[1], b[2], b[3], c, r.x0, r.y0, r.x1, r.y1);
            ++i;
        }
        break;
    }
    }
}

void paintFace(Painter& p, const SkinLook& skin) {
    const Px r = px(atlas::kFace);
    p.rect(r.x0, r.y0, r.x1, r.y1, skin.skin);
    const float s = float(r.x1 - r.x0) / 128.0f; // drawn on a 128 px grid
    const float cx = r.x0 + 64 * s, cy = r.y0 + 64 * s;
    const Color ink = Color::rgb(0x1b1b22);
    const Color brow = mix(skin.hair, ink, 0.35f);
    // The two sides mirror each other: adding side * n moves away from the nose, subtracting it
    // moves towards it. Each eye is painted white, then pupil, then glint, every layer covering
    // part of the one before.
    for (float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * 22 * s, ey = cy + 2 * s;
        p.ellipse(ex, ey, 10.5f * s, 13.5f * s, Color::rgb(0xffffff));
        p.ellipse(ex - side * 1.0f * s, ey + 2 * s, 7.5f * s, 10 * s, ink);
        p.ellipse(ex - side * 3.0f * s, ey - 3 * s, 2.8f * s, 2.8f * s, Color::rgb(0xffffff));
        // Brows raised a little at the middle: an eager, friendly look.
        p.stroke({ex - side * 10 * s, cy - 24 * s}, {ex + side * 9 * s, cy - 21 * s}, 5 * s, brow);
        p.ellipse(ex + side * 4 * s, cy + 22 * s, 8 * s, 5 * s, mix(skin.skin, Color::rgb(0xff7a8a), 0.35f));
    }
    // A small smile.
    const Color mouth = Color::rgb(0x7a2a2a);
    // Three strokes sharing end points, whose round ends close the joints. y grows downwards, so
    // the middle at 32 hangs below the corners at 27.
    p.stroke({cx - 12 * s, cy + 27 * s}, {cx - 4 * s, cy + 32 * s}, 4 * s, mouth);
    p.stroke({cx - 4 * s, cy + 32 * s}, {cx + 4 * s, cy + 32 * s}, 4 * s, mouth);
    p.stroke({cx + 4 * s, cy + 32 * s}, {cx + 12 * s, cy + 27 * s}, 4 * s, mouth);
}

// 5 x 7 digit glyphs, one row per byte, bit 4 the leftmost column.
const uint8_t kDigits[10][7] = {
    {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}, {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e},
    {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}, {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e},
    {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02}, {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e},
    {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e}, {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e}, {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c},
};
} // namespace

std::shared_ptr<Image> drawOutfitAtlas(int32_t skinId, int32_t outfitId) {
    auto img = std::make_shared<Image>(atlas::kSize, atlas::kSize);
    Painter p(*img);
    const SkinLook skin = skinLook(skinId);
    const OutfitLook outfit = outfitLook(outfitId);
    paintPattern(p, skin, outfit);
    auto swatch = [&](const UvRect& r, const Color& c) {
        const Px q = px(r);
        p.rect(q.x0, q.y0, q.x1, q.y1, c);
    };
    swatch(atlas::kTrim, skin.trim);
    swatch(atlas::kSkin, skin.skin);
    swatch(atlas::kHair, skin.hair);
    swatch(atlas::kShoe, skin.shoe);
    swatch(atlas::kInk, Color::rgb(0x1b1b22));
    swatch(atlas::kWhite, Color::rgb(0xffffff));
    swatch(atlas::kSole, Color::rgb(0xf2efe6));
    // Night replaces the base colour in paintPattern, and the same value is repeated here; change
    // both together or the solid parts stop matching the pattern.
    swatch(atlas::kSuit, outfit.pattern == SuitPattern::Night ? Color::rgb(0x1f2a56) : skin.suit);
    // The unused strip between the swatches and the face takes the skin colour, so a
    // face uv that strays over the rim still shows skin.
    p.rect(atlas::kSize / 2, atlas::kSize / 4, atlas::kSize, atlas::kSize / 2, skin.skin);
    paintFace(p, skin);
    return img;
}

std::shared_ptr<Image> drawBibPlate(int32_t number) {
    constexpr int kW = 128, kH = 64;
    auto img = std::make_shared<Image>(kW, kH);
    Painter p(*img);
    p.rect(0, 0, kW, kH, Color::rgb(0xffffff));
    const Color ink = Color::rgb(0x111111);
    // A thin dark rim so the plate reads against a white tracksuit too.
    p.rect(0, 0, kW, 3, ink);
    p.rect(0, kH - 3, kW, kH, ink);
    p.rect(0, 0, 3, kH, ink);
    p.rect(kW - 3, 0, kW, kH, ink);
    // The remainder of a negative number is negative in C++, so 1000 is added and the remainder
    // taken again: -1 gives 999, 1456 gives 456, and 7 is shown as 007.
    const int n = ((number % 1000) + 1000) % 1000;
    const int digits[3] = {n / 100, (n / 10) % 10, n % 10};
    constexpr int kCell = 6, kGap = 6; // pixels per glyph cell; gap between digits
    constexpr int glyphW = 5 * kCell, glyphH = 7 * kCell;
    // Three 30 px digits and two gaps take 102 px, so the number starts at x = 13 and y = 11,
    // clear of the 3 px rim. The second digit starts at 13 + 36 = 49.
    const int x0 = (kW - (3 * glyphW + 2 * kGap)) / 2, y0 = (kH - glyphH) / 2;
    for (int d = 0; d < 3; ++d)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (kDigits[digits[d]][row] & (0x10 >> col)) {
                    const int x = x0 + d * (glyphW + kGap) + col * kCell, y = y0 + row * kCell;
                    p.rect(x, y, x + kCell, y + kCell, ink);
                }
    return img;
}

// Truncates to the pixel holding the point: u = 0.5625 on a 256 px atlas reads column 144. The
// clamp brings u = 1, which would be column 256, back to 255. The image must have at least one
// pixel.
Color sampleImage(const Image& image, Vec2 uv) {
    const int x = std::clamp(int(uv.x * image.width), 0, image.width - 1);
    const int y = std::clamp(int(uv.y * image.height), 0, image.height - 1);
    const uint8_t* q = image.pixel(x, y);
    return {q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f, q[3] / 255.0f};
}

// Built on the first call and shared from then on. The maps have no lock, so calls from several
// threads need ordering by the caller.
AvatarTextures& AvatarTextures::global() {
    static AvatarTextures t;
    return t;
}

std::shared_ptr<Image> AvatarTextures::get(const std::string& path) {
    // Results are kept under the exact path text, fallbacks included, so a path without a skin
    // warns once until clear. Different spellings of the same ids still share one atlas through
    // atlasFor.
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    std::optional<int32_t> skin = skinIdFromPath(path);
    if (!skin) {
        eng::log::warn("avatar texture '{}' names no skin; showing the Classic skin", path);
        skin = 13;
    }
    auto img = atlasFor(*skin, outfitIdFromPath(path).value_or(0));
    byPath_[path] = img;
    return img;
}

std::shared_ptr<Image> AvatarTextures::atlasFor(int32_t skinId, int32_t outfitId) {
    // Skin in the high half, outfit in the low: 13 and 2 give 13 * 2^32 + 2. The unsigned cast
    // stops a negative outfit from spreading its sign bits over the skin. Ids are not wrapped
    // here, so two that wrap to the same look get separate entries.
    const int64_t key = (int64_t(skinId) << 32) ^ uint32_t(outfitId);
    auto& slot = atlases_[key];
    if (!slot)
        slot = eng::bakedImage(fmt::format("avatar-atlas/{}/{}", skinId, outfitId),
                               [&] { return drawOutfitAtlas(skinId, outfitId); });
    return slot;
}

std::shared_ptr<Image> AvatarTextures::bib(int32_t number) {
    // A plate is a few rectangles: drawn again when needed rather than baked and kept.
    std::weak_ptr<eng::Image>& slot = bibs_[number];
    std::shared_ptr<eng::Image> img = slot.lock();
    // img owns the new plate while the slot only watches it; stored in the slot alone, it would be
    // freed at once. When the last user lets go, the next call draws it again under the same
    // entry.
    if (!img) slot = img = drawBibPlate(number);
    return img;
}

// Gives up the cache's own references only; images that callers still hold stay alive, and later
// requests fill the maps anew.
void AvatarTextures::clear() {
    byPath_.clear();
    atlases_.clear();
    bibs_.clear();
}

} // namespace Quorrel

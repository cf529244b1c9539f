/*
 * Paints the shop's portraits, figures and shirts into images and keeps them as sprites. The path
 * functions read the ids out of a path and pass them to the id functions, which look in a cache
 * and paint only what is missing. Portraits and figures come from paintPortrait; shirts are drawn
 * here, with fill turning a distance function into pixels and blend laying each one over the
 * image.
 */
#include "ui/screens/skin_pictures.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "gameplay/avatar/avatar_look.h"
#include "gameplay/avatar/avatar_portrait.h"
#include "gameplay/avatar/avatar_texture.h"

namespace Quorrel::SkinPictures {

namespace {

using eng::Color;
using eng::Image;
using eng::Vec2;

// Pixels outside the image are skipped, so shapes may run over its edge.
void blend(Image& img, int x, int y, const Color& c, float coverage) {
    if (coverage <= 0 || x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    const float a = std::min(1.0f, coverage) * c.a;
    uint8_t* p = img.pixel(x, y);
    const float da = p[3] / 255.0f;
    // Colour is stored unmultiplied, so the mix is divided by the resulting alpha. White at half
    // coverage over an empty pixel gives colour 255 and alpha 128; without the division the edge
    // would turn grey.
    const float oa = a + da * (1 - a);
    auto ch = [&](int i, float v) {
        const float dst = p[i] / 255.0f;
        const float out = oa > 0 ? (v * a + dst * da * (1 - a)) / oa : 0;
        p[i] = static_cast<uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255));
    };
    ch(0, c.r), ch(1, c.g), ch(2, c.b);
    p[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

// Signed distance to a rounded box centred at c with half size h and corner radius r.
float roundedBox(Vec2 p, Vec2 c, Vec2 h, float r) {
    const Vec2 q = glm::abs(p - c) - h + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Paints where dist is negative and softens the edge: a pixel centre right on the outline gets
// coverage 0.5, and one half a pixel inside gets 1.
template <typename Dist, typename Paint> void fill(Image& img, Dist&& dist, Paint&& paint) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Vec2 p{x + 0.5f, y + 0.5f};
            const float d = dist(p);
            if (d < 0.5f) blend(img, x, y, paint(p), 0.5f - d);
        }
}

Color at(const Image& atlasImage, const UvRect& r, float s, float t) {
    return sampleImage(atlasImage, r.at(s, t));
}

std::shared_ptr<Image> paintOutfit(int32_t outfitId) {
    auto img = std::make_shared<Image>(kSize, kSize);
    // The skin is fixed at 13, so the picture depends on outfitId alone, which is also the cache
    // key in Outfit.
    const auto tex = AvatarTextures::global().atlasFor(13, outfitId);
    // The shapes are laid out on a 160-unit grid, and k scales them to the image.
    const float k = kSize / 160.0f;
    auto shirt = [&](Vec2 p) {
        const float torso = roundedBox(p, {80 * k, 92 * k}, {38 * k, 50 * k}, 10 * k);
        const float sleeveL = roundedBox(p, {38 * k, 66 * k}, {22 * k, 18 * k}, 8 * k);
        const float sleeveR = roundedBox(p, {122 * k, 66 * k}, {22 * k, 18 * k}, 8 * k);
        const float neck = glm::length(p - Vec2(80 * k, 40 * k)) - 16 * k;
        // The smallest distance joins torso and sleeves; the max with -neck then cuts the round
        // neck hole out of them.
        return std::max(std::min({torso, sleeveL, sleeveR}), -neck);
    };
    fill(*img, shirt, [&](Vec2 p) {
        // The pattern repeats every 50 units across and 70 down: x = 60.5 samples at 0.21.
        return at(*tex, atlas::kPattern, std::fmod(p.x / (50 * k), 1.0f), std::fmod(p.y / (70 * k), 1.0f));
    });
    fill(
        *img,
        [&](Vec2 p) {
            return roundedBox(p, {80 * k, 80 * k}, {14 * k, 10 * k}, 3 * k);
        },
        [&](Vec2) {
            return Color{1, 1, 1, 1};
        });
    return img;
}

} // namespace

eng::Sprite Avatar(int32_t skinId, int32_t outfitId) {
    static std::map<std::pair<int32_t, int32_t>, eng::Sprite> cache;
    // A new key inserts an empty sprite, which the next line fills, so each pair is painted once.
    eng::Sprite& s = cache[{skinId, outfitId}];
    if (!s) s = eng::Sprite{paintPortrait(skinId, outfitId, {.width = kSize, .height = kSize})};
    return s;
}

eng::Sprite Figure(int32_t skinId, int32_t outfitId) {
    static std::map<std::pair<int32_t, int32_t>, eng::Sprite> cache;
    eng::Sprite& s = cache[{skinId, outfitId}];
    if (!s)
        s = eng::Sprite{
            paintPortrait(skinId, outfitId,
                          {.width = kFigureWidth, .height = kFigureHeight, .bottom = -0.02f, .top = 1.98f})};
    return s;
}

eng::Sprite Outfit(int32_t outfitId) {
    static std::map<int32_t, eng::Sprite> cache;
    eng::Sprite& s = cache[outfitId];
    if (!s) s = eng::Sprite{paintOutfit(outfitId)};
    return s;
}

eng::Sprite AvatarByPath(const std::string& path) {
    // Each id falls back separately, so a path with just a skin number gives that skin in outfit
    // 0.
    return Avatar(skinIdFromPath(path).value_or(13), outfitIdFromPath(path).value_or(0));
}

eng::Sprite OutfitByPath(const std::string& path) {
    return Outfit(outfitIdFromPath(path).value_or(0));
}

} // namespace Quorrel::SkinPictures

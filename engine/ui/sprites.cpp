/*
 * Paints shapes from signed distance functions into images and keeps the finished sprites in one
 * cache for the whole process. The public functions clamp their integer sizes, build a key from
 * the clamped values and hand cachedSprite a lambda that runs if the key is missing. Copies of a
 * sprite share one image, so its pixels must not change once it is cached.
 */
#include "engine/ui/sprites.h"

#include <map>
#include <mutex>
#include <string>

#include <fmt/format.h>

#include "engine/ui/sdf.h"

namespace eng::sdf {

std::shared_ptr<Image> blankImage(int w, int h) {
    auto img = std::make_shared<Image>(w, h);
    // Sets the three colour bytes of each pixel and leaves alpha as the Image constructor made it.
    for (size_t i = 0; i < img->rgba.size(); i += 4)
        img->rgba[i] = img->rgba[i + 1] = img->rgba[i + 2] = 255;
    return img;
}

Sprite cachedSprite(const std::string& key, const std::function<Sprite()>& make) {
    static std::mutex m;
    static std::map<std::string, Sprite> cache;
    // The lock stays held while make runs, so two threads cannot draw the same sprite twice. make
    // must not call cachedSprite itself: the mutex is not recursive.
    std::lock_guard lock(m);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    Sprite s = make();
    cache.emplace(key, s);
    return s;
}

} // namespace eng::sdf

namespace eng::sprites {
namespace {
std::string colorKey(const Color& c) {
    // Colours that agree to three decimals share a sprite: 0.5001 and 0.5004 both become 0.500.
    return fmt::format("{:.3f},{:.3f},{:.3f},{:.3f}", c.r, c.g, c.b, c.a);
}
using sdf::blankImage;
using sdf::cachedSprite;
} // namespace

Sprite roundedRect(int radius, int border, Color fill, Color borderColor) {
    radius = std::max(1, radius);
    // A border no wider than the radius keeps the inner corner radius, radius - border, from going
    // negative.
    border = std::clamp(border, 0, radius);
    const std::string key =
        fmt::format("rr{}/{}/{}/{}", radius, border, colorKey(fill), colorKey(borderColor));
    return cachedSprite(key, [&] {
        // Radius 8 gives a 20 pixel image: half is 9, which leaves a one pixel margin, and the
        // slice borders of 9 leave 2 pixels in the middle to stretch.
        const int size = radius * 2 + 4;
        auto img = blankImage(size, size);
        sdf::Painter p(*img);
        const Vec2 c(size * 0.5f), half(size * 0.5f - 1);
        if (border > 0) {
            p.fill([&](Vec2 q) { return sdf::roundBox(q, c, half, static_cast<float>(radius)); },
                   borderColor);
            p.fill(
                [&](Vec2 q) {
                    return sdf::roundBox(q, c, half - Vec2(static_cast<float>(border)),
                                         float(radius - border));
                },
                fill);
        } else {
            p.fill([&](Vec2 q) { return sdf::roundBox(q, c, half, static_cast<float>(radius)); }, fill);
        }
        const float b = static_cast<float>(radius + 1);
        return Sprite{img, {0, 0, 1, 1}, {b, b, b, b}, 1};
    });
}

Sprite circle(int diameter) {
    diameter = std::max(2, diameter);
    return cachedSprite(fmt::format("circle{}", diameter), [&] {
        auto img = blankImage(diameter, diameter);
        sdf::Painter(*img).fill(
            [&](Vec2 q) { return sdf::circle(q, Vec2(diameter * 0.5f), diameter * 0.5f - 1); }, {1, 1, 1, 1});
        return Sprite{img};
    });
}

Sprite ring(int diameter, float thickness) {
    diameter = std::max(4, diameter);
    return cachedSprite(fmt::format("ring{}/{:.2f}", diameter, thickness), [&] {
        auto img = blankImage(diameter, diameter);
        // The middle of the band: diameter 64 and thickness 4 give 29, so the band runs from 27 to
        // 31, one pixel inside the image.
        const float r = diameter * 0.5f - 1 - thickness * 0.5f;
        sdf::Painter(*img).fill([&](Vec2 q) { return sdf::ring(q, Vec2(diameter * 0.5f), r, thickness); },
                                {1, 1, 1, 1});
        return Sprite{img};
    });
}

Sprite star(int size) {
    size = std::max(8, size);
    return cachedSprite(fmt::format("star{}", size), [&] {
        auto img = blankImage(size, size);
        // On a 128 grid: the centre sits a little low so the star looks centred.
        const float k = size / 128.0f;
        const auto points = sdf::starPoints(Vec2(64, 68) * k, 60 * k, 26 * k);
        // Taking 3 * k off the distance moves the outline outwards by that much and rounds the
        // tips.
        sdf::Painter(*img).fill([&](Vec2 q) { return sdf::polygon(q, points) - 3 * k; }, {1, 1, 1, 1});
        return Sprite{img};
    });
}

Sprite softShadow(int radius, int blur) {
    radius = std::max(1, radius);
    blur = std::max(1, blur);
    return cachedSprite(fmt::format("shadow{}/{}", radius, blur), [&] {
        const int size = (radius + blur) * 2 + 4;
        auto img = blankImage(size, size);
        // half works out equal to radius. With radius 16 and blur 8 the image is 52 wide and the
        // core reaches 16 from the centre, leaving 8 pixels for the blur and 2 spare.
        const Vec2 c(size * 0.5f), half(size * 0.5f - blur - 2);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float d = sdf::roundBox(Vec2(x + 0.5f, y + 0.5f), c, half, static_cast<float>(radius));
                // A smooth fall-off from the edge outwards (inside is fully dark).
                const float t = glm::clamp(d / blur, 0.0f, 1.0f);
                // The curve is flat at both ends, so neither the core nor the outer rim shows a
                // hard line. Alpha goes from 0.55 at t = 0 through 0.275 at t = 0.5 to 0 at t = 1.
                const float a = (1 - t) * (1 - t) * (1 + 2 * t) * 0.55f;
                uint8_t* px = img->pixel(x, y);
                px[0] = px[1] = px[2] = 0;
                px[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
            }
        const float b = static_cast<float>(radius + blur + 2);
        return Sprite{img, {0, 0, 1, 1}, {b, b, b, b}, 1};
    });
}

} // namespace eng::sprites

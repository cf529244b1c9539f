// The game's icons, drawn with distance shapes on a 128-unit grid scaled to the size.
#include "ui/screens/icons.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/ui/sdf.h"

namespace Quorrel {
namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec4;
namespace sdf = eng::sdf;
using sdf::starPoints;

constexpr float kPi = 3.14159265f;

// Samples a closed heart curve at 96 points around c. The curve has y up and the image has y down,
// hence the -y. At t = 0 the sum is 13 - 5 - 2 - 1 = 5, the notch 5 units above c; at t = pi it is
// -17, the tip 17 below. The width is 16 to each side, so the scale of 3.5 used for the icon spans
// x 8 to 120 on the grid.
std::vector<Vec2> heartPoints(Vec2 c, float scale) {
    std::vector<Vec2> v;
    for (int i = 0; i < 96; ++i) {
        const float t = i * 2 * kPi / 96;
        const float x = 16 * std::pow(std::sin(t), 3.0f);
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        v.push_back(c + Vec2(x, -y) * scale);
    }
    return v;
}

const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::rgb(0xFFC21A), kGoldDark = Color::rgb(0xD98E04), kGoldLight = Color::rgb(0xFFE066);

// Paints one icon back to front: later fills cover earlier ones. Each lambda gives the signed
// distance from pixel q to a shape, negative inside, so subtracting a number grows the shape and
// rounds its corners. Distances are in pixels, so each grid length has to be multiplied by k, and
// u serves for offsets and half sizes as well as points.
void drawIcon(GameIcon which, sdf::Painter& p, float s) {
    // u: a point on the 128 grid to image pixels.
    auto u = [s](float x, float y) { return Vec2(x, y) * s; };
    const float k = s; // lengths
    switch (which) {
    case GameIcon::Coin: {
        const Vec2 c = u(64, 64);
        p.fill([&](Vec2 q) { return sdf::circle(q, c, 60 * k); }, kGoldDark);
        // The gold disc is smaller and 3 units higher than the dark one, which leaves a rim of 3
        // units at the top (4 to 7) and 9 at the bottom (115 to 124), like a thick edge seen from
        // above.
        p.fill([&](Vec2 q) { return sdf::circle(q, c - u(0, 3), 54 * k); }, kGold);
        p.fill([&](Vec2 q) { return sdf::ring(q, c - u(0, 3), 42 * k, 5 * k); }, kGoldDark);
        const auto star = starPoints(c - u(0, 3), 28 * k, 12 * k);
        p.fill([&](Vec2 q) { return sdf::polygon(q, star) - 1.5f * k; }, kGoldDark);
        p.fill([&](Vec2 q) { return sdf::polygon(q, starPoints(c - u(0, 5), 25 * k, 10.5f * k)); },
               kGoldLight);
        // A glint on the upper left.
        p.fill([&](Vec2 q) { return sdf::segment(q, u(30, 40), u(40, 26), 4 * k); }, {1, 1, 1, 0.7f});
        break;
    }
    case GameIcon::Badge: {
        const Color red = Color::rgb(0xE8384F), blue = Color::rgb(0x2F7DE1);
        // Two ribbon tails crossing behind the medal, each with a darker fold.
        const std::vector<Vec2> left{u(22, 4), u(58, 4), u(80, 66), u(44, 66)};
        // Painted after the red tail, so blue lies on top where they cross. The medal comes later
        // still: its top is at 84 - 42 = 42, so it hides the tails' lower ends at y 66.
        const std::vector<Vec2> right{u(70, 4), u(106, 4), u(84, 66), u(48, 66)};
        p.fill([&](Vec2 q) { return sdf::polygon(q, left) - 2 * k; }, red);
        p.fill([&](Vec2 q) { return sdf::polygon(q, right) - 2 * k; }, blue);
        p.fill([&](Vec2 q) { return sdf::segment(q, u(84, 8), u(66, 60), 3 * k); }, {1, 1, 1, 0.35f});
        const Vec2 c = u(64, 84);
        p.fill([&](Vec2 q) { return sdf::circle(q, c, 42 * k); }, kGoldDark);
        p.fill([&](Vec2 q) { return sdf::circle(q, c - u(0, 2), 37 * k); }, kGold);
        p.fill([&](Vec2 q) { return sdf::polygon(q, starPoints(c - u(0, 2), 24 * k, 10 * k)) - 1 * k; },
               kGoldLight);
        p.fill([&](Vec2 q) { return sdf::ring(q, c - u(0, 2), 30 * k, 3 * k); }, kGoldDark);
        break;
    }
    case GameIcon::Lock: {
        p.fill(
            [&](Vec2 q) {
                // The shackle: the top half of a ring with straight legs down into the body.
                const Vec2 c = u(64, 48);
                // The legs stand at 64 - 26 = 38 and 64 + 26 = 90 with a radius of 6.5, half the
                // ring's width of 13, so they carry on from the half ring without a step. They end
                // at y 70, inside the body, which begins at 88 - 34 = 54.
                float d = sdf::ring(q, c, 26 * k, 13 * k);
                if (q.y > c.y)
                    d = std::min(sdf::segment(q, u(38, 48), u(38, 70), 6.5f * k),
                                 sdf::segment(q, u(90, 48), u(90, 70), 6.5f * k));
                return d;
            },
            kWhite);
        p.fill([&](Vec2 q) { return sdf::roundBox(q, u(64, 88), u(44, 34), 10 * k); }, kWhite);
        // The keyhole is cut out rather than painted, so whatever lies behind the icon shows
        // through and a tint leaves it alone.
        p.erase([&](Vec2 q) {
            return sdf::unite(sdf::circle(q, u(64, 82), 9 * k), sdf::roundBox(q, u(64, 96), u(4, 12), 3 * k));
        });
        break;
    }
    case GameIcon::Gear: {
        const Vec2 c = u(64, 64);
        p.fill(
            [&](Vec2 q) {
                float d = sdf::circle(q, c, 42 * k);
                const Vec2 r = q - c;
                // Instead of turning the tooth, the point is turned into the tooth's frame in
                // steps of 45 degrees, so one box above the centre serves for eight teeth. The box
                // reaches from radius 38 to 62 and so overlaps the disc of radius 42, leaving no
                // gap.
                for (int i = 0; i < 8; ++i) {
                    const float a = i * kPi / 4;
                    const Vec2 rot{r.x * std::cos(a) + r.y * std::sin(a),
                                   -r.x * std::sin(a) + r.y * std::cos(a)};
                    d = std::min(d, sdf::roundBox(rot, Vec2(0, -50 * k), Vec2(11 * k, 12 * k), 3 * k));
                }
                // The hole is subtracted after the teeth are joined on, so nothing can fill it
                // again.
                return sdf::subtract(d, sdf::circle(q, c, 18 * k));
            },
            kWhite);
        break;
    }
    case GameIcon::Pause:
        p.fill(
            [&](Vec2 q) {
                return sdf::unite(sdf::roundBox(q, u(42, 64), u(13, 46), 6 * k),
                                  sdf::roundBox(q, u(86, 64), u(13, 46), 6 * k));
            },
            kWhite);
        break;
    case GameIcon::Play: {
        const std::vector<Vec2> tri{u(38, 22), u(104, 64), u(38, 106)};
        // Growing by 6 units rounds the corners and moves the left edge from x 38 to 32.
        p.fill([&](Vec2 q) { return sdf::polygon(q, tri) - 6 * k; }, kWhite);
        break;
    }
    case GameIcon::Ad: {
        p.fill([&](Vec2 q) { return sdf::roundBox(q, u(64, 64), u(60, 40), 14 * k); }, kWhite);
        // The letters are holes in the white plate. The D takes the absolute distance to a solid
        // shape minus 6, which leaves a band 12 units wide along its edge; its box spans y 63 - 23
        // = 40 to 86, the same height as the strokes of the A.
        p.erase([&](Vec2 q) {
            // "A": two legs and a bar.
            float a = sdf::unite(sdf::segment(q, u(20, 86), u(38, 40), 6 * k),
                                 sdf::segment(q, u(38, 40), u(56, 86), 6 * k));
            a = sdf::unite(a, sdf::segment(q, u(28, 72), u(48, 72), 5 * k));
            // "D": a stem and a rounded bowl, drawn as an outline.
            const float bowl =
                std::abs(sdf::roundBox4(q, u(88, 63), u(17, 23), Vec4(18 * k, 18 * k, 0, 0))) - 6 * k;
            return sdf::unite(a, bowl);
        });
        break;
    }
    case GameIcon::Home: {
        const std::vector<Vec2> roof{u(64, 10), u(122, 62), u(106, 62), u(64, 26), u(22, 62), u(6, 62)};
        p.fill([&](Vec2 q) { return sdf::polygon(q, roof) - 3 * k; }, kWhite);
        p.fill(
            [&](Vec2 q) {
                // The door reaches y 102 + 18 = 120 while the grown wall ends at 118, so the cut
                // runs through the bottom edge and leaves no sill.
                const std::vector<Vec2> house{u(64, 32), u(100, 64), u(100, 116), u(28, 116), u(28, 64)};
                return sdf::subtract(sdf::polygon(q, house) - 2 * k,
                                     sdf::roundBox4(q, u(64, 102), u(12, 18), Vec4(0, 0, 8 * k, 8 * k)));
            },
            kWhite);
        break;
    }
    case GameIcon::Close:
        p.fill(
            [&](Vec2 q) {
                return sdf::unite(sdf::segment(q, u(28, 28), u(100, 100), 12 * k),
                                  sdf::segment(q, u(100, 28), u(28, 100), 12 * k));
            },
            kWhite);
        break;
    case GameIcon::Star: {
        const auto star = starPoints(u(64, 68), 60 * k, 26 * k);
        p.fill([&](Vec2 q) { return sdf::polygon(q, star) - 3 * k; }, kWhite);
        break;
    }
    case GameIcon::Heart: {
        const auto heart = heartPoints(u(64, 62), 3.5f * k);
        p.fill([&](Vec2 q) { return sdf::polygon(q, heart); }, kWhite);
        break;
    }
    case GameIcon::Arrow: {
        const std::vector<Vec2> arrow{u(14, 52),  u(68, 52), u(68, 22), u(116, 64),
                                      u(68, 106), u(68, 76), u(14, 76)};
        p.fill([&](Vec2 q) { return sdf::polygon(q, arrow) - 4 * k; }, kWhite);
        break;
    }
    case GameIcon::Check:
        p.fill(
            [&](Vec2 q) {
                // Both strokes share the point (52, 96), where their round ends form the corner of
                // the tick.
                return sdf::unite(sdf::segment(q, u(22, 66), u(52, 96), 11 * k),
                                  sdf::segment(q, u(52, 96), u(108, 34), 11 * k));
            },
            kWhite);
        break;
    // Count is no icon: nothing is drawn and the image stays blank.
    case GameIcon::Count:
        break;
    }
}

} // namespace

// The names must stay in the order of GameIcon, one for each value before Count. The range check
// uses Count, not the length of the array, so a new icon needs its name here as well. Count itself
// and values out of range give "?".
const char* IconName(GameIcon which) {
    static const char* names[] = {"coin", "badge", "lock", "gear",  "pause", "play", "ad",
                                  "home", "close", "star", "heart", "arrow", "check"};
    const int i = static_cast<int>(which);
    return i >= 0 && i < static_cast<int>(GameIcon::Count) ? names[i] : "?";
}

eng::Sprite IconSprite(GameIcon which, int size) {
    // Clamped before the key is made, so requests for 2000 and 1024 share one cached picture. The
    // key joins name and size, as in "iconcoin/128".
    size = std::clamp(size, 8, 1024);
    return sdf::cachedSprite(fmt::format("icon{}/{}", IconName(which), size), [&] {
        auto img = sdf::blankImage(size, size);
        sdf::Painter p(*img);
        // Pixels per grid unit: 2 for a size of 256, 0.5 for 64. The float divisor matters, as
        // whole-number division would give 0 below 128.
        drawIcon(which, p, size / 128.0f);
        return eng::Sprite{img};
    });
}

} // namespace Quorrel

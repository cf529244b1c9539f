// The screens' own drawn art: contestant figures, the piggy bank, sun rays, a clock, a
// shirt, a pointing hand and backdrop gradients (128-unit grid, y down).
#include <cmath>

#include <fmt/format.h>

#include "engine/ui/sdf.h"
#include "ui/screens/pictures.h"

namespace Quorrel::Pictures {
namespace {

using eng::Color;
using eng::Vec2;
namespace sdf = eng::sdf;

const Color kInk = Color::rgb(0x1D2340);
const Color kWhite{1, 1, 1, 1};

// Names a colour for the cache. Three decimals are finer than one step of an 8-bit channel, about
// 0.0039, so two different 8-bit colours get different keys.
std::string key(const Color& c) {
    return fmt::format("{:.3f},{:.3f},{:.3f}", c.r, c.g, c.b);
}
Color shade(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Paints a size x size picture through draw(painter, pixels per grid unit).
template <typename F> eng::Sprite paint(const std::string& name, int w, int h, F&& draw) {
    // The cache knows a picture by its name, so the inputs of a drawing belong in it, as Figure
    // does with suit, pose and guard. The scale comes from the width alone: 256 pixels give k = 2
    // and 128 give k = 1, so a taller image gains grid rows instead of stretching.
    return sdf::cachedSprite(name, [&] {
        auto img = sdf::blankImage(w, h);
        sdf::Painter p(*img);
        draw(p, w / 128.0f);
        return eng::Sprite{img};
    });
}

} // namespace

// Draws one contestant or guard on 128 by 160 grid units, two pixels each. Pose 0 has raised arms
// and spread legs; any other value gives hanging arms and straight legs. Later fills cover earlier
// ones, so the order goes from back to front. A guard has dark hands, a mask and no bib.
eng::Sprite Figure(Color suit, int pose, bool guard) {
    return paint(
        fmt::format("figure/{}/{}/{}", key(suit), pose, guard), 256, 320, [&](sdf::Painter& p, float k) {
            auto u = [k](float x, float y) { return Vec2(x, y) * k; };
            const Color dark = shade(suit, 0.62f), skin = Color::rgb(0xFFD6B0),
                        skinRim = Color::rgb(0xD99A6C);
            const bool up = pose == 0;
            // Legs, arms (behind the body), body, head.
            const float legSpread = up ? 20 : 9;
            for (int s : {-1, 1}) {
                p.fill(
                    [&](Vec2 q) {
                        return sdf::segment(q, u(64 + s * 9, 108), u(64 + s * legSpread, 146), 10 * k);
                    },
                    dark);
                p.fill(
                    [&](Vec2 q) {
                        return sdf::roundBox(q, u(64 + s * (legSpread + 2), 150), u(11, 5), 4 * k);
                    },
                    kInk);
                const Vec2 hand = up ? u(64 + s * 46, 26) : u(64 + s * 34, 110);
                p.fill([&](Vec2 q) { return sdf::segment(q, u(64 + s * 22, 70), hand, 8.5f * k); }, suit);
                p.fill([&](Vec2 q) { return sdf::circle(q, hand, 7.5f * k); }, guard ? kInk : skin);
            }
            // These distances are negative inside a shape, so subtracting 2.5 units grows it by
            // that much. The larger dark copy goes first and the suit then covers its middle,
            // which leaves a rim 5 pixels wide.
            p.fill([&](Vec2 q) { return sdf::roundBox(q, u(64, 88), u(26, 30), 12 * k) - 2.5f * k; }, dark);
            p.fill([&](Vec2 q) { return sdf::roundBox(q, u(64, 88), u(26, 30), 12 * k); }, suit);
            // The zip and the white bib with its number.
            p.fill([&](Vec2 q) { return sdf::segment(q, u(64, 60), u(64, 116), 1.5f * k); }, dark);
            if (!guard) {
                p.fill([&](Vec2 q) { return sdf::roundBox(q, u(64, 82), u(14, 9), 2 * k); }, kWhite);
                for (float x : {56.0f, 64.0f, 72.0f})
                    p.fill([&](Vec2 q) { return sdf::roundBox(q, u(x, 82), u(2, 5), 1 * k); }, kInk);
            }
            p.fill([&](Vec2 q) { return sdf::circle(q, u(64, 38), 24 * k) - 2 * k; }, guard ? kInk : skinRim);
            if (guard) {
                // A black mask with a white shape.
                p.fill([&](Vec2 q) { return sdf::circle(q, u(64, 38), 24 * k); }, Color::rgb(0x22252E));
                p.fill([&](Vec2 q) { return sdf::ring(q, u(64, 40), 9 * k, 3.5f * k); }, kWhite);
                p.fill([&](Vec2 q) { return sdf::roundBox(q, u(64, 20), u(26, 8), 6 * k); }, suit);
            } else {
                p.fill([&](Vec2 q) { return sdf::circle(q, u(64, 38), 24 * k); }, skin);
                // The larger of two distances keeps only what lies inside both shapes: here the
                // part of a circle above y 28. The circle's top at y 9 is higher than the head's
                // at 14, so the hair stands out a little.
                p.fill([&](Vec2 q) { return std::max(sdf::circle(q, u(64, 34), 25 * k), q.y - 28 * k); },
                       Color::rgb(0x2A1B14));
                for (float x : {55.0f, 73.0f})
                    p.fill([&](Vec2 q) { return sdf::circle(q, u(x, 41), 3.6f * k); }, kInk);
                p.fill(
                    [&](Vec2 q) {
                        // The same kind of cut from the other side: only the ring below y 49
                        // remains, which makes the smile.
                        const float arc = sdf::ring(q, u(64, 46), 7 * k, 2.5f * k);
                        return std::max(arc, 49 * k - q.y);
                    },
                    Color::rgb(0xA8323F));
            }
        });
}

eng::Sprite PiggyBank() {
    return paint("piggy", 256, 256, [](sdf::Painter& p, float k) {
        auto u = [k](float x, float y) { return Vec2(x, y) * k; };
        const Color pink = Color::rgb(0xFF9EC0), rim = Color::rgb(0xD35C8A), snout = Color::rgb(0xFFC2D8);
        // Legs and ear are painted before the body, so it hides where they join.
        for (float x : {40.0f, 86.0f})
            p.fill([&](Vec2 q) { return sdf::roundBox(q, u(x, 106), u(9, 12), 4 * k) - 2.5f * k; }, rim);
        const std::vector<Vec2> ear{u(78, 40), u(96, 20), u(100, 46)};
        p.fill([&](Vec2 q) { return sdf::polygon(q, ear) - 4 * k; }, rim);
        p.fill([&](Vec2 q) { return sdf::polygon(q, ear) - 1.5f * k; }, pink);
        auto body = [&](Vec2 q) {
            // Dividing y by 0.8 turns the circle into an ellipse, 48 units to each side and 38.4
            // up and down. The stretched space overstates vertical distances, and the factor 0.85
            // brings them down so that the rim drawn 3 units out keeps a roughly even width.
            const Vec2 r = (q - u(62, 74)) / Vec2(1.0f, 0.8f);
            return (glm::length(r) - 48 * k) * 0.85f;
        };
        p.fill([&](Vec2 q) { return body(q) - 3 * k; }, rim);
        p.fill(body, pink);
        p.fill([&](Vec2 q) { return sdf::circle(q, u(48, 56), 14 * k); }, Color::rgb(0xFFD4E4, 0.8f));
        p.fill([&](Vec2 q) { return sdf::roundBox(q, u(108, 76), u(12, 14), 8 * k) - 2.5f * k; }, rim);
        p.fill([&](Vec2 q) { return sdf::roundBox(q, u(108, 76), u(12, 14), 8 * k); }, snout);
        for (float y : {70.0f, 82.0f})
            p.fill([&](Vec2 q) { return sdf::circle(q, u(110, y), 2.8f * k); }, rim);
        p.fill([&](Vec2 q) { return sdf::circle(q, u(88, 62), 4.5f * k); }, kInk);
        // The coin slot on the back.
        p.fill([&](Vec2 q) { return sdf::segment(q, u(48, 36), u(70, 34), 3 * k); }, rim);
        p.fill(
            [&](Vec2 q) {
                // The tail is a ring cut off at x 14, the body's left edge (62 - 48), so only the
                // part outside the body is drawn.
                const float curl = sdf::ring(q, u(12, 70), 7 * k, 3 * k);
                return std::max(curl, q.x - 14 * k);
            },
            rim);
    });
}

eng::Sprite SunRays() {
    return paint("rays", 256, 256, [](sdf::Painter& p, float k) {
        const Vec2 c = Vec2(64, 64) * k;
        // Writes pixels directly instead of filling shapes. The loop bounds repeat the 256 by 256
        // passed to paint and must change with it.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const Vec2 q(x + 0.5f, y + 0.5f);
                const Vec2 r = q - c;
                const float dist = glm::length(r) / (64 * k);
                if (dist > 1) continue;
                const float a = std::atan2(r.y, r.x);
                // A whole number of rays also makes the two ends of atan2's range meet without a
                // seam.
                const float ray = std::cos(a * 12) * 0.5f + 0.5f; // twelve rays
                // Hardens the wave into a beam with short soft sides: nothing up to 0.45, full
                // from 0.575.
                const float edge = glm::clamp((ray - 0.45f) * 8, 0.0f, 1.0f);
                const float fade = (1 - dist) * (1 - dist);
                // A weak round glow lies under the rays. Halfway out fade is 0.25, giving about
                // 0.29 on a ray and 0.06 between rays.
                p.blend(x, y, {1, 0.93f, 0.6f, 1}, edge * fade * 0.9f + fade * 0.25f);
            }
    });
}

eng::Sprite Clock() {
    return paint("clock", 128, 128, [](sdf::Painter& p, float k) {
        auto u = [k](float x, float y) { return Vec2(x, y) * k; };
        p.fill([&](Vec2 q) { return sdf::circle(q, u(64, 68), 52 * k); }, kWhite);
        // The smaller disc leaves 10 units of the white one as the rim.
        p.fill([&](Vec2 q) { return sdf::circle(q, u(64, 68), 42 * k); }, Color::rgb(0xE8384F));
        p.fill([&](Vec2 q) { return sdf::roundBox(q, u(64, 10), u(12, 6), 3 * k); }, kWhite);
        p.fill(
            [&](Vec2 q) {
                return sdf::unite(sdf::segment(q, u(64, 68), u(64, 38), 6 * k),
                                  sdf::segment(q, u(64, 68), u(84, 78), 6 * k));
            },
            kWhite);
    });
}

eng::Sprite Shirt() {
    return paint("shirt", 128, 128, [](sdf::Painter& p, float k) {
        auto u = [k](float x, float y) { return Vec2(x, y) * k; };
        const std::vector<Vec2> shirt{u(44, 16),  u(84, 16),  u(120, 38), u(106, 62), u(94, 56),
                                      u(94, 114), u(34, 114), u(34, 56),  u(22, 62),  u(8, 38)};
        p.fill(
            [&](Vec2 q) {
                // The outline is grown by 3 before the neck is cut, so the rounding does not
                // narrow the neckline.
                return sdf::subtract(sdf::polygon(q, shirt) - 3 * k, sdf::circle(q, u(64, 14), 16 * k));
            },
            kWhite);
    });
}

eng::Sprite PointingHand() {
    return paint("pointer", 128, 128, [](sdf::Painter& p, float k) {
        auto u = [k](float x, float y) { return Vec2(x, y) * k; };
        auto hand = [&](Vec2 q) {
            // Fingers, thumb and palm join into one distance, so the outline grown from it runs
            // round the whole hand and leaves no lines between the parts.
            float s = sdf::segment(q, u(52, 18), u(52, 70), 10 * k);
            s = sdf::unite(s, sdf::roundBox(q, u(66, 88), u(28, 26), 14 * k));
            for (float x : {70.0f, 84.0f})
                s = sdf::unite(s, sdf::segment(q, u(x, 62), u(x, 72), 8 * k));
            s = sdf::unite(s, sdf::segment(q, u(38, 84), u(26, 66), 8 * k));
            return s;
        };
        p.fill([&](Vec2 q) { return hand(q) - 4 * k; }, kInk);
        p.fill(hand, kWhite);
    });
}

eng::Sprite MusicNote() {
    return paint("note", 128, 128, [](sdf::Painter& p, float k) {
        auto u = [k](float x, float y) { return Vec2(x, y) * k; };
        // Two beamed notes: tilted heads, stems, and the beam joining their tops.
        const auto head = [&](Vec2 q, Vec2 c) {
            const Vec2 d = q - c;
            // Turns the offset by about 30 degrees, so the squash to 0.72 below happens along a
            // tilted axis: from its centre the head reaches 15 units one way and 10.8 across.
            const Vec2 r{d.x * 0.87f + d.y * 0.5f, -d.x * 0.5f + d.y * 0.87f};
            return (glm::length(r / Vec2(1.0f, 0.72f)) - 15 * k) * 0.72f;
        };
        p.fill(
            [&](Vec2 q) {
                float s = sdf::unite(head(q, u(36, 98)), head(q, u(94, 86)));
                s = sdf::unite(s, sdf::segment(q, u(48, 96), u(48, 30), 5 * k));
                s = sdf::unite(s, sdf::segment(q, u(106, 84), u(106, 18), 5 * k));
                const std::vector<Vec2> beam{u(44, 24), u(110, 10), u(110, 30), u(44, 44)};
                return sdf::unite(s, sdf::polygon(q, beam) - 1 * k);
            },
            kWhite);
    });
}

eng::Sprite Speaker() {
    return paint("speaker", 128, 128, [](sdf::Painter& p, float k) {
        auto u = [k](float x, float y) { return Vec2(x, y) * k; };
        const std::vector<Vec2> cone{u(14, 46), u(38, 46), u(66, 18), u(66, 110), u(38, 82), u(14, 82)};
        p.fill([&](Vec2 q) { return sdf::polygon(q, cone) - 3 * k; }, kWhite);
        // Two waves to the right of the cone.
        for (const float r : {22.0f, 40.0f})
            p.fill(
                [&](Vec2 q) {
                    const float arc = sdf::ring(q, u(66, 64), r * k, 5 * k);
                    const Vec2 d = q - u(66, 64);
                    // Keeps a wedge to the right of the cone: a point 20 right and 10 up gives 10
                    // - 22, which is inside, while a point left of the centre comes out positive
                    // and is cut away.
                    return std::max(arc, std::abs(d.y) - d.x * 1.1f);
                },
                kWhite);
    });
}

eng::Sprite PhoneBuzz() {
    return paint("buzz", 128, 128, [](sdf::Painter& p, float k) {
        auto u = [k](float x, float y) { return Vec2(x, y) * k; };
        // A phone, its screen cut out, with zigzag buzz marks on both sides.
        p.fill(
            [&](Vec2 q) {
                const float body = sdf::roundBox(q, u(64, 64), u(24, 44), 9 * k);
                return sdf::subtract(body, sdf::roundBox(q, u(64, 58), u(16, 30), 3 * k));
            },
            kWhite);
        for (const float side : {-1.0f, 1.0f})
            for (const auto& [gap, h] : {std::pair{30.0f, 14.0f}, std::pair{44.0f, 22.0f}}) {
                // side mirrors the zigzag. For the inner mark on the right, cx is 94 and the
                // points are (94, 50), (99, 59.3), (89, 68.7) and (94, 78).
                const float cx = 64 + side * gap;
                const Vec2 a = u(cx, 64 - h), b = u(cx + side * 5, 64 - h / 3),
                           c = u(cx - side * 5, 64 + h / 3), d = u(cx, 64 + h);
                p.fill(
                    [&](Vec2 q) {
                        return sdf::unite(
                            sdf::unite(sdf::segment(q, a, b, 3.5f * k), sdf::segment(q, b, c, 3.5f * k)),
                            sdf::segment(q, c, d, 3.5f * k));
                    },
                    kWhite);
            }
    });
}

// The colours' alpha is not used: the picture is opaque, so the key can do without it. Eight
// columns are enough, since the colour changes only with y.
eng::Sprite Gradient(Color top, Color bottom) {
    return sdf::cachedSprite(fmt::format("gradient/{}/{}", key(top), key(bottom)), [&] {
        auto img = std::make_shared<eng::Image>(8, 128);
        for (int y = 0; y < img->height; ++y) {
            // Dividing by 127, not 128, makes the last row exactly the bottom colour.
            const float t = y / static_cast<float>(img->height - 1);
            for (int x = 0; x < img->width; ++x) {
                uint8_t* px = img->pixel(x, y);
                // Adding 0.5 rounds to the nearest value instead of cutting off: a component of
                // 0.5 gives 127.5 and then 128. Components must lie in 0 to 1 to fit a byte.
                px[0] = static_cast<uint8_t>(glm::mix(top.r, bottom.r, t) * 255 + 0.5f);
                px[1] = static_cast<uint8_t>(glm::mix(top.g, bottom.g, t) * 255 + 0.5f);
                px[2] = static_cast<uint8_t>(glm::mix(top.b, bottom.b, t) * 255 + 0.5f);
                px[3] = 255;
            }
        }
        return eng::Sprite{img};
    });
}

} // namespace Quorrel::Pictures

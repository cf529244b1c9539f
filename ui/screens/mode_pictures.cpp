// The mode pictures: one simple, iconic drawing per mode on a 128-unit grid (y down),
// painted with distance shapes on a clear background.
#include <cmath>
#include <map>
#include <set>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/ui/sdf.h"
#include "ui/screens/pictures.h"

namespace Quorrel::Pictures {
namespace {

using eng::Color;
using eng::Vec2;
namespace sdf = eng::sdf;

constexpr float kPi = 3.14159265f;

// Draws on the 128 grid: u(x, y) is a grid point in pixels, k one grid unit in pixels.
struct Pen {
    // Borrowed, so the painter must outlive the pen.
    sdf::Painter& p;
    float k;
    Vec2 u(float x, float y) const { return Vec2(x, y) * k; }
    template <typename F> void fill(F&& d, const Color& c) { p.fill(std::forward<F>(d), c); }
    // A shape with a darker rim of w grid units.
    template <typename F> void outlined(F&& d, const Color& c, const Color& rim, float w = 3) {
        // The rim is the same shape grown by w and painted first; the shape then covers its
        // middle. The rim therefore adds to the size: a circle of radius 34 with w = 2 reaches 36.
        // A colour that is partly clear lets some of the rim colour through.
        p.fill([&](Vec2 q) { return d(q) - w * k; }, rim);
        p.fill(d, c);
    }
};

// The point q in a frame turned by angle (radians) about c.
Vec2 turn(Vec2 q, Vec2 c, float angle) {
    const Vec2 r = q - c;
    const float cs = std::cos(angle), sn = std::sin(angle);
    // Shapes are turned by turning the sample point the opposite way. With y down, a negative
    // angle lifts the right-hand side: at -45 degrees, a detail 10 units right of c in the frame
    // appears about 7 right and 7 up in the picture.
    return c + Vec2(r.x * cs + r.y * sn, -r.x * sn + r.y * cs);
}

// Converts a polygon's grid points to pixels once, before the fill, so the per-pixel lambda needs
// no list of its own.
std::vector<Vec2> scaled(const Pen& pen, std::initializer_list<Vec2> grid) {
    std::vector<Vec2> v;
    for (Vec2 g : grid)
        v.push_back(g * pen.k);
    return v;
}

const Color kInk = Color::rgb(0x1D2340);
const Color kSkin = Color::rgb(0xFFD6B0), kSkinRim = Color::rgb(0xD99A6C);
const Color kWhite{1, 1, 1, 1};

// Painted from back to front: dress and neck, hair, side buns and ties, then the face and its
// details. Moving a fill to another place in the order changes what it hides.
void doll(Pen& d) {
    const Color hair = Color::rgb(0x2A1B14), tie = Color::rgb(0xE8384F), dress = Color::rgb(0xFF8A1F);
    // Spans y 104 to 132, so the lower edge of the dress falls outside the 128 grid and is cut off
    // by the image.
    d.fill([&](Vec2 q) { return sdf::roundBox(q, d.u(64, 118), d.u(34, 14), 12 * d.k); }, dress);
    d.fill([&](Vec2 q) { return sdf::roundBox(q, d.u(64, 104), d.u(16, 6), 5 * d.k); }, Color::rgb(0xFFE9A8));
    d.fill([&](Vec2 q) { return sdf::circle(q, d.u(64, 58), 46 * d.k); }, hair);
    // The pairs in this drawing mirror about x = 64, so each pair adds up to 128: here 18 + 110,
    // and 50 + 78 for the eyes.
    for (float x : {18.0f, 110.0f})
        d.fill([&](Vec2 q) { return sdf::circle(q, d.u(x, 66), 17 * d.k); }, hair);
    for (float x : {30.0f, 98.0f})
        d.fill([&](Vec2 q) { return sdf::circle(q, d.u(x, 58), 7 * d.k); }, tie);
    // The face is 12 units lower than the hair disc and 12 smaller, so both end at y 104 at the
    // chin while 24 units of hair show above (12 to 36). The bangs then take the larger of two
    // distances, which keeps just the part of a disc above y 54.
    d.outlined([&](Vec2 q) { return sdf::circle(q, d.u(64, 70), 34 * d.k); }, kSkin, kSkinRim, 2);
    // Straight bangs over the forehead.
    d.fill([&](Vec2 q) { return std::max(sdf::circle(q, d.u(64, 60), 38 * d.k), q.y - 54 * d.k); }, hair);
    for (float x : {50.0f, 78.0f}) {
        d.fill([&](Vec2 q) { return sdf::circle(q, d.u(x, 72), 6.5f * d.k); }, kInk);
        // The glint is shifted up and left in both eyes, not mirrored, as if lit from one side.
        d.fill([&](Vec2 q) { return sdf::circle(q, d.u(x - 2, 70), 2.2f * d.k); }, kWhite);
    }
    for (float x : {41.0f, 87.0f})
        d.fill([&](Vec2 q) { return sdf::circle(q, d.u(x, 84), 6 * d.k); }, Color::rgb(0xFF8FA3, 0.7f));
    d.fill([&](Vec2 q) { return sdf::segment(q, d.u(58, 90), d.u(70, 90), 2.6f * d.k); },
           Color::rgb(0xC2263B));
}

void glassPanels(Pen& d) {
    const Color glass = Color::rgb(0xDDF6FF, 0.92f), rim = Color::rgb(0x2A6F9B), crack = Color::rgb(0x1B4F72);
    struct Row {
        // top and bottom are grid heights; the other four are distances from the middle line x =
        // 64, at the top and bottom edge of the panel.
        float top, bottom, innerTop, innerBottom, outerTop, outerBottom;
    };
    // Two lanes of panels running away from the viewer: narrower and higher further off.
    const Row rows[] = {{14, 40, 4, 5, 30, 38}, {46, 78, 5, 6, 40, 50}, {86, 122, 6, 7, 52, 62}};
    for (int r = 0; r < 3; ++r) {
        const Row& w = rows[r];
        for (int side : {-1, 1}) {
            // The side mirrors the panel. For the nearest row, side 1 gives (70, 86), (116, 86),
            // (126, 122), (71, 122), and side -1 gives the same shape from x 58 out to 2.
            const auto poly = scaled(d, {{64 + side * w.innerTop, w.top},
                                         {64 + side * w.outerTop, w.top},
                                         {64 + side * w.outerBottom, w.bottom},
                                         {64 + side * w.innerBottom, w.bottom}});
            d.outlined([&](Vec2 q) { return sdf::polygon(q, poly) - 1.5f * d.k; }, glass, rim, 3);
            // A highlight stripe.
            const float mid = (w.top + w.bottom) * 0.5f;
            // Runs from near the inner bottom corner up to just above the middle; in the furthest
            // right panel that is from (74, 35) to (82, 23).
            d.fill(
                [&](Vec2 q) {
                    return sdf::segment(q, d.u(64 + side * (w.innerTop + 6), w.bottom - 5),
                                        d.u(64 + side * (w.innerTop + 14), mid - 4), 1.6f * d.k);
                },
                {1, 1, 1, 0.9f});
        }
    }
    // One panel has cracked.
    const Vec2 c = d.u(90, 104);
    // Five strokes of 14 units at uneven angles, starting from a point inside the nearest right
    // panel. They come after the loop, so they lie on top of the glass.
    for (float a : {0.3f, 1.6f, 2.7f, 4.2f, 5.3f})
        d.fill(
            [&](Vec2 q) {
                return sdf::segment(q, c, c + Vec2(std::cos(a), std::sin(a)) * 14.0f * d.k, 1.3f * d.k);
            },
            crack);
}

void candy(Pen& d) {
    const Color rim = Color::rgb(0xB86B12), face = Color::rgb(0xF2B24A), light = Color::rgb(0xF9CF7A);
    d.outlined([&](Vec2 q) { return sdf::circle(q, d.u(60, 68), 52 * d.k); }, face, rim, 4);
    d.fill([&](Vec2 q) { return sdf::ring(q, d.u(60, 68), 44 * d.k, 3 * d.k); }, light);
    const auto s = sdf::starPoints(d.u(60, 70), 32 * d.k, 14 * d.k);
    d.fill([&](Vec2 q) { return std::abs(sdf::polygon(q, s)) - 2.6f * d.k; }, rim);
    d.fill([&](Vec2 q) { return sdf::polygon(q, s) + 2.5f * d.k; }, light);
    // The needle across the top right.
    d.fill([&](Vec2 q) { return sdf::segment(q, d.u(82, 46), d.u(122, 8), 3 * d.k); }, Color::rgb(0x7D8597));
    // A thinner, lighter stroke along the same line gives the needle its shine; the ring at its
    // far end is the eye.
    d.fill([&](Vec2 q) { return sdf::segment(q, d.u(84, 44), d.u(120, 10), 1.4f * d.k); },
           Color::rgb(0xE4E8F0));
    d.fill([&](Vec2 q) { return sdf::ring(q, d.u(119, 11), 4 * d.k, 1.8f * d.k); }, Color::rgb(0x7D8597));
}

void moon(Pen& d) {
    const Color glow = Color::rgb(0xFFE27A), shade = Color::rgb(0xE6B93A);
    // A faint halo, painted first so that it stays behind the moon.
    d.fill([&](Vec2 q) { return sdf::circle(q, d.u(60, 66), 52 * d.k); }, Color::rgb(0xFFF2B0, 0.22f));
    auto crescent = [&](Vec2 q) {
        // The second disc, up and to the right, bites into the first and leaves a crescent open to
        // the upper right. The craters below lie clear of the bite: (30, 58) is about 51 units
        // from its centre, against a radius of 36.
        return sdf::subtract(sdf::circle(q, d.u(58, 66), 42 * d.k), sdf::circle(q, d.u(80, 50), 36 * d.k));
    };
    d.outlined(crescent, glow, shade, 2.5f);
    for (Vec2 c : {Vec2(30, 58), Vec2(42, 88), Vec2(52, 100)})
        d.fill([&](Vec2 q) { return sdf::circle(q, d.u(c.x, c.y), 3.5f * d.k); }, Color::rgb(0xE6B93A, 0.7f));
    for (auto [c, r] :
         {std::pair{Vec2(100, 84), 11.0f}, std::pair{Vec2(112, 30), 7.0f}, std::pair{Vec2(86, 112), 6.0f}}) {
        // The inner radius is 0.42 of the outer one, so the three stars keep the same form at each
        // size: 11 gives 4.62.
        const auto s = sdf::starPoints(d.u(c.x, c.y), r * d.k, r * 0.42f * d.k);
        d.fill([&](Vec2 q) { return sdf::polygon(q, s); }, kWhite);
    }
}

void rope(Pen& d) {
    const Color fibre = Color::rgb(0xD8A868), dark = Color::rgb(0x9C6B32), flag = Color::rgb(0xE8384F);
    const Vec2 a = d.u(6, 78), b = d.u(122, 50);
    // The dark stroke is 2.5 units wider on each side than the fibre stroke over it, which leaves
    // an edge along the rope.
    d.fill([&](Vec2 q) { return sdf::segment(q, a, b, 13 * d.k); }, dark);
    d.fill([&](Vec2 q) { return sdf::segment(q, a, b, 10.5f * d.k); }, fibre);
    // The twist: short dark strokes slanted across the rope.
    const Vec2 along = glm::normalize(b - a), across(-along.y, along.x);
    // Runs from 1 to 11 of 12 parts, so no stroke falls on the rope's ends. along and across are
    // unit vectors, hence the factor k on their lengths. A stroke reaches 9 + 1.8 = 10.8 units
    // from the middle line, still within the dark edge at 13.
    for (int i = 1; i < 12; ++i) {
        const Vec2 c = a + (b - a) * (i / 12.0f);
        d.fill(
            [&](Vec2 q) {
                return sdf::segment(q, c - across * 9.0f * d.k - along * 4.0f * d.k,
                                    c + across * 9.0f * d.k + along * 4.0f * d.k, 1.8f * d.k);
            },
            dark);
    }
    // The marker tied at the middle.
    const Vec2 m = (a + b) * 0.5f;
    // m is already in pixels, so u is used here just to scale the offsets from it. The middle is
    // (64, 64) on the grid, which puts the flag's tip at (70, 106).
    const std::vector<Vec2> tri{m + d.u(-2, 6), m + d.u(14, 6), m + d.u(6, 42)};
    d.outlined([&](Vec2 q) { return sdf::polygon(q, tri); }, flag, Color::rgb(0x9E1B2E), 2);
    // The knot is painted after the flag and covers the middle of its upper edge.
    d.fill([&](Vec2 q) { return sdf::circle(q, m + d.u(6, 4), 6 * d.k); }, Color::rgb(0x9E1B2E));
}

void crosshair(Pen& d) {
    const Color red = Color::rgb(0xE8384F);
    // Ring, dot and four bars are joined into one distance before painting, so the white rim
    // follows the outer outline and draws no seams where the bars cross the ring. The bars stop 24
    // units from the centre, which leaves the dot standing free.
    auto shape = [&](Vec2 q) {
        float s = sdf::ring(q, d.u(64, 64), 40 * d.k, 8 * d.k);
        s = sdf::unite(s, sdf::circle(q, d.u(64, 64), 6 * d.k));
        for (auto [p0, p1] : {std::pair{Vec2(64, 8), Vec2(64, 40)}, std::pair{Vec2(64, 88), Vec2(64, 120)},
                              std::pair{Vec2(8, 64), Vec2(40, 64)}, std::pair{Vec2(88, 64), Vec2(120, 64)}})
            s = sdf::unite(s, sdf::segment(q, d.u(p0.x, p0.y), d.u(p1.x, p1.y), 4 * d.k));
        return s;
    };
    d.outlined(shape, red, kWhite, 3.5f);
}

void marbles(Pen& d) {
    struct M {
        Vec2 c;
        float r;
        Color base, swirl;
    };
    const M ms[] = {{{66, 44}, 21, Color::rgb(0x38B26B), Color::rgb(0xB8F5CF)},
                    {{40, 84}, 27, Color::rgb(0x2F7DE1), Color::rgb(0xA8D4FF)},
                    {{90, 90}, 24, Color::rgb(0xE8384F), Color::rgb(0xFFC0C8)}};
    // Later marbles overlap earlier ones, so the order of the table is the order of depth. The rim
    // is the base colour at 65 percent, and the swirl and glint scale with the radius.
    for (const M& m : ms) {
        const Vec2 c = d.u(m.c.x, m.c.y);
        d.outlined([&](Vec2 q) { return sdf::circle(q, c, m.r * d.k); }, m.base,
                   Color{m.base.r * 0.65f, m.base.g * 0.65f, m.base.b * 0.65f, 1}, 2.5f);
        // A swirl: an arc of a smaller ring, then a glint.
        d.fill(
            [&](Vec2 q) {
                const float arc = sdf::ring(q, c + d.u(2, 3), m.r * 0.5f * d.k, 3.5f * d.k);
                // The larger of the two distances keeps the part of the ring where x + 0.3 y,
                // measured from c, is positive, roughly its right half. A point 10 pixels to the
                // left gives +10 and so stays unpainted.
                return std::max(arc, -(q.x - c.x) - (q.y - c.y) * 0.3f);
            },
            m.swirl);
        d.fill([&](Vec2 q) { return sdf::circle(q, c + d.u(-m.r * 0.38f, -m.r * 0.4f), m.r * 0.2f * d.k); },
               {1, 1, 1, 0.85f});
    }
}

void knife(Pen& d) {
    const Vec2 c = d.u(64, 64);
    const float a = -kPi / 4;
    // The knife is described lying flat with its tip to the right, and at() maps each pixel into
    // that flat frame, so the whole drawing points up and to the right. A part that skipped at()
    // would stay unturned.
    auto at = [&](Vec2 q) { return turn(q, c, a); };
    const auto blade = scaled(d, {{60, 53}, {110, 53}, {126, 62}, {60, 71}});
    d.outlined([&](Vec2 q) { return sdf::polygon(at(q), blade); }, Color::rgb(0xE4E8F0), Color::rgb(0x6B7486),
               2.5f);
    d.fill(
        [&](Vec2 q) {
            const Vec2 r = at(q);
            return sdf::segment(r, d.u(64, 58), d.u(108, 58), 1.5f * d.k);
        },
        kWhite);
    // The guard spans x 50 to 58 and is painted over the root of the blade; the handle, which
    // reaches x 51, then covers the guard's left edge.
    d.outlined([&](Vec2 q) { return sdf::roundBox(at(q), d.u(54, 62), d.u(4, 15), 2 * d.k); },
               Color::rgb(0x4A5160), Color::rgb(0x2A2F3A), 1.5f);
    d.outlined([&](Vec2 q) { return sdf::roundBox(at(q), d.u(30, 62), d.u(21, 9), 7 * d.k); },
               Color::rgb(0x8B5A2B), Color::rgb(0x5A3513), 2);
    for (float x : {22.0f, 36.0f})
        d.fill([&](Vec2 q) { return sdf::circle(at(q), d.u(x, 62), 2.5f * d.k); }, Color::rgb(0xE6C47A));
}

void revolver(Pen& d) {
    const Color steel = Color::rgb(0x4A5160), steelDark = Color::rgb(0x262A33), light = Color::rgb(0x7D8597),
                wood = Color::rgb(0x8B5A2B);
    const Vec2 c = d.u(64, 64);
    // Tilts the whole drawing by about 13 degrees, muzzle up; the parts below are placed as if the
    // barrel were level.
    auto at = [&](Vec2 q) { return turn(q, c, -0.22f); };
    const auto grip = scaled(d, {{22, 58}, {44, 58}, {40, 104}, {18, 108}, {12, 98}});
    d.outlined([&](Vec2 q) { return sdf::polygon(at(q), grip) - 3 * d.k; }, wood, Color::rgb(0x5A3513), 2.5f);
    // Comes before the frame, whose lower edge at y 66 then hides the top of this ring.
    d.outlined([&](Vec2 q) { return sdf::ring(at(q), d.u(50, 72), 9 * d.k, 3.5f * d.k); }, steel, steelDark,
               1.5f);
    d.outlined([&](Vec2 q) { return sdf::roundBox(at(q), d.u(80, 46), d.u(40, 7), 3 * d.k); }, steel,
               steelDark, 2.5f);
    d.outlined([&](Vec2 q) { return sdf::roundBox(at(q), d.u(38, 54), d.u(18, 12), 5 * d.k); }, steel,
               steelDark, 2.5f);
    // Spans x 41 to 71 and follows both barrel and frame, so it covers the place where they meet.
    // The two dark lines on it come next for the same reason.
    d.outlined([&](Vec2 q) { return sdf::roundBox(at(q), d.u(56, 54), d.u(15, 13), 6 * d.k); }, light,
               steelDark, 2.5f);
    for (float y : {48.0f, 60.0f})
        d.fill([&](Vec2 q) { return sdf::segment(at(q), d.u(45, y), d.u(67, y), 1.6f * d.k); }, steelDark);
    d.fill([&](Vec2 q) { return sdf::roundBox(at(q), d.u(18, 40), d.u(6, 5), 2 * d.k); }, steelDark);
    d.fill([&](Vec2 q) { return sdf::roundBox(at(q), d.u(117, 38), d.u(2.5f, 3), 1 * d.k); }, steelDark);
}

void crocodile(Pen& d) {
    const Color green = Color::rgb(0x3FAE4A), rim = Color::rgb(0x1F6B29), mouth = Color::rgb(0xE86A7E);
    const auto inside = scaled(d, {{30, 70}, {112, 36}, {112, 84}});
    // The mouth goes in first as a plain wedge; the teeth and then the jaws cover its edges.
    d.fill([&](Vec2 q) { return sdf::polygon(q, inside); }, mouth);
    const auto upper = scaled(d, {{14, 50}, {112, 24}, {120, 34}, {114, 42}, {36, 74}, {16, 74}});
    const auto lower = scaled(d, {{22, 76}, {118, 82}, {120, 94}, {110, 98}, {20, 100}});
    // Teeth, white triangles along both jaws.
    for (int i = 0; i < 6; ++i) {
        // Six pairs at x 46 to 106. yu and yl follow the slopes of the two jaws, so the teeth stay
        // seated along their length. For x = 46, yu is 66.4 with the tip at 75.4, and yl is about
        // 79.1 with the tip at 70.1.
        const float x = 46 + i * 12.0f;
        const float yu = 70 - (x - 36) * 0.36f;
        const auto t = scaled(d, {{x - 5, yu - 2}, {x + 5, yu - 5}, {x + 1, yu + 9}});
        d.fill([&](Vec2 q) { return sdf::polygon(q, t) - 0.8f * d.k; }, kWhite);
        const float yl = 78 + (x - 22) * 0.045f;
        const auto b = scaled(d, {{x - 4, yl + 2}, {x + 6, yl + 2}, {x + 1, yl - 9}});
        d.fill([&](Vec2 q) { return sdf::polygon(q, b) - 0.8f * d.k; }, kWhite);
    }
    // The jaws are painted after the teeth and hide their roots, so just the points show in the
    // open mouth.
    d.outlined([&](Vec2 q) { return sdf::polygon(q, upper) - 1.5f * d.k; }, green, rim, 2.5f);
    d.outlined([&](Vec2 q) { return sdf::polygon(q, lower) - 1.5f * d.k; }, green, rim, 2.5f);
    // Bumps on the back, the eye and a nostril.
    for (float x : {56.0f, 70.0f, 84.0f})
        d.fill([&](Vec2 q) { return sdf::circle(q, d.u(x, 40 - (x - 56) * 0.27f - 2), 3.5f * d.k); }, rim);
    // The eye is built up in layers on the upper jaw: green lid, white, then a tall narrow pupil
    // moved 2 units towards the snout.
    d.outlined([&](Vec2 q) { return sdf::circle(q, d.u(34, 42), 13 * d.k); }, green, rim, 2.5f);
    d.fill([&](Vec2 q) { return sdf::circle(q, d.u(35, 42), 8.5f * d.k); }, kWhite);
    d.fill([&](Vec2 q) { return sdf::roundBox(q, d.u(37, 42), d.u(2.5f, 6), 2.4f * d.k); }, kInk);
    d.fill([&](Vec2 q) { return sdf::circle(q, d.u(110, 27), 2.8f * d.k); }, rim);
    // Diamond dots of the hide on the lower jaw.
    for (float x : {40.0f, 60.0f, 80.0f, 100.0f})
        d.fill([&](Vec2 q) { return sdf::circle(q, d.u(x, 92), 2.5f * d.k); }, Color::rgb(0x8BD68F));
}

void hand(Pen& d) {
    // Palm, four fingers and thumb are united into one distance, so the rim runs around the whole
    // hand and not around each finger. The strokes start inside the palm or at its edge, which
    // joins them to it.
    auto palm = [&](Vec2 q) {
        float s = sdf::roundBox(q, d.u(66, 84), d.u(26, 27), 14 * d.k);
        s = sdf::unite(s, sdf::segment(q, d.u(48, 62), d.u(44, 22), 8 * d.k));
        s = sdf::unite(s, sdf::segment(q, d.u(61, 58), d.u(60, 14), 8.5f * d.k));
        s = sdf::unite(s, sdf::segment(q, d.u(74, 58), d.u(77, 18), 8 * d.k));
        s = sdf::unite(s, sdf::segment(q, d.u(86, 64), d.u(92, 32), 7 * d.k));
        s = sdf::unite(s, sdf::segment(q, d.u(44, 92), d.u(22, 70), 8.5f * d.k));
        return s;
    };
    d.outlined(palm, kSkin, kSkinRim, 3);
    d.fill(
        [&](Vec2 q) {
            // The added term is 0 from y 96 down and grows above it, which removes the top of the
            // circle: at y 88 the sum is 8 - 1.5 = 6.5 units, well outside the line.
            return std::abs(sdf::circle(q, d.u(66, 118), 30 * d.k)) - 1.5f * d.k +
                   std::max(0.0f, 96 * d.k - q.y);
        },
        kSkinRim);
    // Motion strokes: the slap is fast.
    for (auto [p0, p1] : {std::pair{Vec2(104, 40), Vec2(122, 32)}, std::pair{Vec2(106, 60), Vec2(124, 58)},
                          std::pair{Vec2(104, 80), Vec2(120, 86)}})
        d.fill([&](Vec2 q) { return sdf::segment(q, d.u(p0.x, p0.y), d.u(p1.x, p1.y), 3 * d.k); }, kWhite);
}

// Stands in for a path that has no entry in drawings().
void fallbackStar(Pen& d) {
    const auto s = sdf::starPoints(d.u(64, 68), 54 * d.k, 24 * d.k);
    d.outlined([&](Vec2 q) { return sdf::polygon(q, s); }, Color::rgb(0xFFE066), Color::rgb(0xD98E04), 4);
}

using Draw = void (*)(Pen&);

// The one place that ties a picture path to its drawing, built on first use. Two drawings serve
// two paths each, candy and marbles. The values are plain functions, so a new mode needs a
// function taking a Pen and a row here.
const std::map<std::string, Draw>& drawings() {
    static const std::map<std::string, Draw> m = {
        {"UI/Modes/RedLightGreenLight", &doll},  {"UI/Modes/GlassBridge", &glassPanels},
        {"UI/Modes/DalgonaCandy", &candy},       {"UI/Modes/SugarHoneyCombs", &candy},
        {"UI/Modes/NightKilling", &moon},        {"UI/Modes/TugOfWar", &rope},
        {"UI/Modes/MissionShooter", &crosshair}, {"UI/Modes/Marbles", &marbles},
        {"UI/Modes/ShootingMarble", &marbles},   {"UI/Modes/FinalRound", &knife},
        {"UI/Modes/RussianRoulette", &revolver}, {"UI/Modes/CrocodileDentist", &crocodile},
        {"UI/Modes/SlapPaper", &hand},
    };
    return m;
}

} // namespace

// Lets a caller ask first, without the warning and the star that Mode gives for an unknown path.
bool HasMode(const std::string& path) {
    return drawings().count(path) > 0;
}

// Looks the path up, picks the drawing or the star, and paints it inside the callback handed to
// the sprite cache. An unknown path therefore still gives a usable picture.
eng::Sprite Mode(const std::string& path) {
    const auto& m = drawings();
    auto it = m.find(path);
    if (it == m.end()) {
        static std::set<std::string> told;
        // insert reports true just the first time a path is added, so each unknown path is logged
        // once, however often it is asked for.
        if (told.insert(path).second) eng::log::warn("No picture is drawn for \"{}\"; showing a star", path);
    }
    const Draw draw = it == m.end() ? &fallbackStar : it->second;
    // Unknown paths share the key part "?", so they use one cached star between them. Known paths
    // are keyed by path, not by drawing, so the two candy paths have separate entries.
    return sdf::cachedSprite(fmt::format("mode/{}/{}", it == m.end() ? std::string("?") : path, kSize),
                             [draw] {
                                 auto img = sdf::blankImage(kSize, kSize);
                                 sdf::Painter painter(*img);
                                 // kSize / 128 is the number of pixels per grid unit, so the
                                 // drawings keep their proportions if kSize changes.
                                 Pen pen{painter, kSize / 128.0f};
                                 draw(pen);
                                 return eng::Sprite{img};
                             });
}

} // namespace Quorrel::Pictures

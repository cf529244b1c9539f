/*
 * Builds the four outlines as closed polygons and answers the geometric questions asked about
 * them. Most queries are polar: RayHit finds the outline along an angle, EdgePoint moves from
 * there to an offset edge with the help of DistanceToOutline, and SampleAngles calls EdgePoint to
 * choose angles dense enough for a smooth curve. GrooveLayout instead walks the points in order
 * and cuts them into short pieces. Points must run counter-clockwise about the centre.
 */
#include "modes/dalgona/candy_shapes.h"

#include <algorithm>
#include <cmath>

namespace Dalgona_Candy {

using eng::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

void arc(std::vector<Vec2>& out, Vec2 centre, float radius, float fromDeg, float toDeg, int steps,
         bool withLast) {
    // Adds steps chords' worth of points; leaving out the last keeps a closed circle from
    // repeating its first point. When toDeg is below fromDeg the arc runs clockwise, as the
    // scallops need.
    for (int i = 0; i < steps + (withLast ? 1 : 0); ++i) {
        const float a = (fromDeg + (toDeg - fromDeg) * float(i) / float(steps)) * kPi / 180.0f;
        out.push_back(centre + radius * Vec2(std::cos(a), std::sin(a)));
    }
}

Outline circle() {
    Outline o;
    arc(o.points, {0, 0}, 0.5f, 90, 450, 72, false);
    return o;
}

Outline triangle() {
    Outline o;
    o.centre = {0, -0.05f};
    const float r = 0.66f;
    for (int i = 0; i < 3; ++i) {
        const float a = (90.0f + 120.0f * float(i)) * kPi / 180.0f;
        o.points.push_back(o.centre + r * Vec2(std::cos(a), std::sin(a)));
    }
    return o;
}

Outline star() {
    Outline o;
    o.centre = {0, -0.03f};
    for (int i = 0; i < 10; ++i) {
        const float a = (90.0f + 36.0f * float(i)) * kPi / 180.0f;
        const float r = i % 2 == 0 ? 0.68f : 0.29f;
        o.points.push_back(o.centre + r * Vec2(std::cos(a), std::sin(a)));
    }
    return o;
}

// A canopy over four shallow scallops, and a straight handle below the middle one.
Outline umbrella() {
    constexpr float top = 0.12f;    // y of the canopy's rim
    constexpr float radius = 0.62f; // canopy
    constexpr float sag = 0.035f;   // depth of each scallop
    // Insets must stay below this half width. The collider's 0.045 m leaves a strip 0.02 m to each
    // side of the handle's middle.
    constexpr float handleHalf = 0.065f;
    constexpr float handleBottom = -0.62f;
    Outline o;
    // The centre sits high so that rays meet the scallops only once. The first scallop chord
    // climbs at about 22 degrees, while the line from the left rim to the centre climbs at about
    // 26 (0.30 over 0.62). With the centre at y = 0.37 that line would be flatter than the chord
    // and the outline no longer star-shaped.
    o.centre = {0, 0.42f};
    // Canopy from the right rim over the top to the left rim.
    arc(o.points, {0, top}, radius, 0, 180, 36, true);
    // Scallops from left to right: arcs bulging up between the ribs' tips.
    const float width = 2 * radius / 4;
    // Radius of the circle through both tips that rises by sag between them: width 0.31 and sag
    // 0.035 give about 0.361 m.
    const float r = (width * width / 4 + sag * sag) / (2 * sag);
    for (int s = 0; s < 4; ++s) {
        const float x0 = -radius + width * float(s);
        const Vec2 c{x0 + width / 2, top + sag - r};
        const float half = std::asin(width / 2 / r) * 180.0f / kPi;
        std::vector<Vec2> pts;
        arc(pts, c, r, 90 + half, 90 - half, 8, true);
        // Starts at 1 because the scallop's first point is already there, as the left rim or the
        // previous scallop's end.
        for (size_t i = 1; i < pts.size(); ++i) {
            Vec2 p = pts[i];
            if (s == 1 && p.x > -handleHalf) {
                // The handle leaves the canopy where the second scallop meets the middle.
                const float yAt = c.y + std::sqrt(r * r - (-handleHalf - c.x) * (-handleHalf - c.x));
                o.points.push_back({-handleHalf, yAt});
                arc(o.points, {0, handleBottom + handleHalf}, handleHalf, 180, 360, 6, false);
                o.points.push_back({handleHalf, handleBottom + handleHalf});
                const Vec2 c2{c.x + width, c.y};
                o.points.push_back(
                    {handleHalf, c2.y + std::sqrt(r * r - (handleHalf - c2.x) * (handleHalf - c2.x))});
                break;
            }
            // These points lie under the handle, whose right side already joined this scallop at x
            // = handleHalf.
            if (s == 2 && p.x < handleHalf) continue;
            if (s == 3 && i + 1 == pts.size()) break; // the right rim is the canopy's first point
            o.points.push_back(p);
        }
    }
    return o;
}

} // namespace

const std::vector<CandyShape>& AuthoredShapes() {
    static const std::vector<CandyShape> shapes = {
        {"Circle", circle()}, {"Triangle", triangle()}, {"Star", star()}, {"Umbrella", umbrella()}};
    return shapes;
}

Vec2 EdgePoint(const Outline& o, float angle, float offset) {
    // The offset is the shortest distance to the outline, not the distance along the ray, so the
    // groove keeps its width where a ray meets an edge at a slant. A ray 60 degrees off an edge's
    // normal has to move 0.05 m to get 0.025 m away.
    const Vec2 hit = RayHit(o, angle);
    if (offset == 0) return hit;
    const Vec2 d{std::cos(angle), std::sin(angle)};
    const float length = glm::length(hit - o.centre);
    const float want = std::fabs(offset);
    const float dir = offset < 0 ? -1.0f : 1.0f;
    // Walk from the outline until the distance is reached, then halve the step.
    float lo = length, hi = length;
    for (int i = 0; i < 200; ++i) {
        hi = lo + dir * want * 0.5f;
        // An inset deeper than the shape along this ray collapses to the centre.
        if (dir < 0 && hi <= 0) return o.centre;
        if (DistanceToOutline(o, o.centre + d * hi) >= want) break;
        lo = hi;
    }
    // Here lo is still too near the outline and hi is far enough, and each halving keeps it so.
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) * 0.5f;
        if (DistanceToOutline(o, o.centre + d * mid) >= want)
            hi = mid;
        else
            lo = mid;
    }
    return o.centre + d * ((lo + hi) * 0.5f);
}

std::vector<float> SampleAngles(const Outline& o, float a0, float a1, float offset, float maxGap) {
    std::vector<float> base;
    const int steps = std::max(2, int(std::ceil((a1 - a0) / (1.5f * kPi / 180.0f))));
    for (int i = 0; i <= steps; ++i)
        base.push_back(a0 + (a1 - a0) * float(i) / float(steps));
    for (float c : CornerAngles(o))
        for (float k : {c - 2 * kPi, c, c + 2 * kPi})
            if (k > a0 && k < a1) base.push_back(k);
    std::sort(base.begin(), base.end());
    std::vector<float> out;
    std::vector<std::pair<float, float>> stack;
    for (size_t i = 0; i + 1 < base.size(); ++i) {
        out.push_back(base[i]);
        stack.assign(1, {base[i], base[i + 1]});
        std::vector<float> extra;
        while (!stack.empty()) {
            auto [x, y] = stack.back();
            stack.pop_back();
            // Ends the halving where the edge jumps and the distance never falls to maxGap. A
            // starting gap of 1.5 degrees is halved at most seven times.
            if (y - x < 0.0004f) continue;
            if (glm::length(EdgePoint(o, x, offset) - EdgePoint(o, y, offset)) <= maxGap) continue;
            const float m = (x + y) * 0.5f;
            extra.push_back(m);
            stack.push_back({x, m});
            stack.push_back({m, y});
        }
        // The stack yields midpoints out of order, and callers need rising angles.
        std::sort(extra.begin(), extra.end());
        out.insert(out.end(), extra.begin(), extra.end());
    }
    out.push_back(base.back());
    return out;
}

bool IsStarShaped(const Outline& o) {
    const size_t n = o.points.size();
    if (n < 3) return false;
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = o.points[i] - o.centre, b = o.points[(i + 1) % n] - o.centre;
        if (cross(a, b) <= 0) return false;
        total += std::atan2(cross(a, b), glm::dot(a, b));
    }
    // The sign test alone would pass an outline that winds twice, such as a five-pointed star
    // drawn in one stroke, whose turns add up to 720 degrees.
    return std::fabs(total - 2 * kPi) < 1e-3f;
}

std::vector<float> CornerAngles(const Outline& o) {
    std::vector<float> a;
    for (const Vec2& p : o.points) {
        float t = std::atan2(p.y - o.centre.y, p.x - o.centre.x);
        if (t < 0) t += 2 * kPi;
        a.push_back(t);
    }
    std::sort(a.begin(), a.end());
    return a;
}

Vec2 RayHit(const Outline& o, float angle) {
    const Vec2 d{std::cos(angle), std::sin(angle)};
    const size_t n = o.points.size();
    float best = -1;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = o.points[i] - o.centre, b = o.points[(i + 1) % n] - o.centre;
        const Vec2 e = b - a;
        const float den = cross(d, e);
        if (std::fabs(den) < 1e-9f) continue;
        // Solves t * d = a + u * e. For a ray along +x and an edge from (1, -1) to (1, 1), den is
        // 2, t is 1 and u is 0.5, so the hit is the edge's middle.
        const float t = cross(a, e) / den; // along the ray
        const float u = cross(a, d) / den; // along the edge
        // The slack on u keeps a ray through a corner from slipping between two edges. With no
        // hit, best stays -1 and the centre is returned.
        if (t > 0 && u >= -1e-5f && u <= 1 + 1e-5f && (best < 0 || t < best)) best = t;
    }
    return o.centre + d * std::max(best, 0.0f);
}

Vec2 DiscHit(Vec2 from, float angle, float radius) {
    const Vec2 d{std::cos(angle), std::sin(angle)};
    const float b = glm::dot(from, d);
    const float c = glm::dot(from, from) - radius * radius;
    // Takes the larger root, the way out of the disc. From (0, 0.42) straight down with radius 1,
    // b is -0.42 and the root is 1, so the ray runs 1.42 m to y = -1.
    return from + d * (-b + std::sqrt(std::max(0.0f, b * b - c)));
}

float DistanceToOutline(const Outline& o, Vec2 p) {
    float best = 1e9f;
    const size_t n = o.points.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = o.points[i], b = o.points[(i + 1) % n];
        const Vec2 e = b - a;
        // Clamping keeps the nearest point on the edge itself; the small floor avoids dividing by
        // zero when two points coincide.
        const float t = std::clamp(glm::dot(p - a, e) / std::max(1e-12f, glm::dot(e, e)), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + e * t)));
    }
    return best;
}

bool Contains(const Outline& o, Vec2 p) {
    bool in = false;
    const size_t n = o.points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = o.points[i], b = o.points[j];
        // Counts the edges crossed to the right of p; an odd count means inside. The uneven
        // comparison counts a shared corner once and skips level edges, so the division is never
        // by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

float Perimeter(const Outline& o) {
    float sum = 0;
    for (size_t i = 0; i < o.points.size(); ++i)
        sum += glm::length(o.points[(i + 1) % o.points.size()] - o.points[i]);
    return sum;
}

std::vector<GrooveSegment> GrooveLayout(const Outline& o, float pieceLength) {
    std::vector<GrooveSegment> out;
    const size_t n = o.points.size();
    // Short edges (arcs) are walked as one run so pieces keep their length.
    std::vector<Vec2> run;
    auto flush = [&](const std::vector<Vec2>& pts) {
        // pts is a polyline; cut it into equal pieces by length.
        float len = 0;
        for (size_t i = 1; i < pts.size(); ++i)
            len += glm::length(pts[i] - pts[i - 1]);
        if (len <= 1e-6f) return;
        // Rounded up, so no piece exceeds pieceLength. A triangle side of about 1.143 m at 0.03
        // gives 39 pieces of about 0.0293 m.
        const int count = std::max(1, int(std::ceil(len / pieceLength)));
        const float step = len / float(count);
        auto at = [&](float s) {
            for (size_t i = 1; i < pts.size(); ++i) {
                const float l = glm::length(pts[i] - pts[i - 1]);
                // The last edge takes whatever remains, so rounding in s cannot run past the end.
                if (s <= l || i + 1 == pts.size())
                    return pts[i - 1] + (pts[i] - pts[i - 1]) * std::min(1.0f, s / std::max(l, 1e-9f));
                s -= l;
            }
            return pts.back();
        };
        for (int k = 0; k < count; ++k) {
            const Vec2 a = at(step * float(k)), b = at(step * float(k + 1));
            GrooveSegment g;
            g.centre = (a + b) * 0.5f;
            g.angle = std::atan2(b.y - a.y, b.x - a.x) * 180.0f / kPi;
            g.length = glm::length(b - a);
            out.push_back(g);
        }
    };
    // A corner is where the outline turns by more than 20 degrees; runs go corner to corner.
    auto turn = [&](size_t i) {
        const Vec2 e0 = o.points[i] - o.points[(i + n - 1) % n], e1 = o.points[(i + 1) % n] - o.points[i];
        // The circle turns 5 degrees a point and has no corners. The umbrella handle's rounded end
        // turns 30, so the chords there become runs of their own.
        return std::fabs(std::atan2(cross(e0, e1), glm::dot(e0, e1))) > 20.0f * kPi / 180.0f;
    };
    size_t first = 0;
    while (first < n && !turn(first))
        ++first;
    if (first == n) first = 0; // no corners: one closed run
    run.push_back(o.points[first]);
    // Going on to k = n returns to the starting point, which closes the outline and flushes the
    // last run.
    for (size_t k = 1; k <= n; ++k) {
        const size_t i = (first + k) % n;
        run.push_back(o.points[i]);
        if (turn(i) || k == n) {
            flush(run);
            run.assign(1, o.points[i]);
        }
    }
    return out;
}

} // namespace Dalgona_Candy

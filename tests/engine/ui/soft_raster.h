/*
 * Turns a draw list into pixels on the CPU, or into a plain area figure. Commands and their
 * triangles are taken in list order, and every pixel centre inside a triangle gets a colour mixed
 * from its three corners, times the texture if there is one. The target is read as well as
 * written, so the caller fills it with a background first, and later triangles cover earlier ones.
 */
#pragma once
// A tiny reference rasteriser for draw lists: triangles filled with bilinear texture
// samples times the vertex colour, blended over the target with straight alpha, inside
// each command's clip. Only for looking at UI output in tests.
#include <algorithm>
#include <cmath>

#include "engine/core/draw2d.h"

namespace eng::test {

// Texel centres lie at half steps, hence the - 0.5: on a 4 wide image uv.x 0.5 gives x = 1.5, an
// equal mix of columns 1 and 2. At uv.x 0 the column is -1, which clamps to 0, so borders repeat
// instead of wrapping. The image must not be empty.
inline Vec4 sampleImage(const Image& img, Vec2 uv) {
    const float x = uv.x * img.width - 0.5f, y = uv.y * img.height - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto at = [&](int px, int py) {
        px = std::clamp(px, 0, img.width - 1);
        py = std::clamp(py, 0, img.height - 1);
        const uint8_t* p = img.pixel(px, py);
        return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    };
    return glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), fx),
                    glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}

// Red is in the lowest byte and alpha in the highest: 0xff0000ff is opaque red.
inline Vec4 unpack(uint32_t c) {
    return Vec4(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff, (c >> 24) & 0xff) / 255.0f;
}

// Twice the signed area of a, b, p: zero on the line, with a sign that tells the side. Doubles
// keep the ties that inside() looks for from being lost to rounding.
inline double edge(Vec2 a, Vec2 b, Vec2 p) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(p.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(p.x) - a.x);
}

// Inside, or on an edge that faces up or left (whichever way the triangle winds).
inline bool inside(double w, Vec2 a, Vec2 b, double area) {
    if (w > 0) return true;
    if (w < 0) return false;
    // Flipping by the sign of the area gives both windings the same edge directions. Two triangles
    // that share an edge then see it run opposite ways, and just one of them accepts it.
    const double dx = (static_cast<double>(b.x) - a.x) * (area > 0 ? 1 : -1),
                 dy = (static_cast<double>(b.y) - a.y) * (area > 0 ? 1 : -1);
    return dy < 0 || (dy == 0 && dx > 0);
}

inline void rasterise(const DrawList2D& list, Image& target) {
    for (const DrawCmd2D& cmd : list.commands) {
        const int cx0 = std::max(0, static_cast<int>(cmd.clip.x));
        const int cy0 = std::max(0, static_cast<int>(cmd.clip.y));
        // Rounded up, so a clip from 10.5 to 15.5 still draws pixels 10 to 15.
        const int cx1 = std::min(target.width, static_cast<int>(std::ceil(cmd.clip.x + cmd.clip.z)));
        const int cy1 = std::min(target.height, static_cast<int>(std::ceil(cmd.clip.y + cmd.clip.w)));
        // One or two indices left over at the end are skipped: 7 indices draw two triangles.
        for (uint32_t t = cmd.firstIndex; t + 2 < cmd.firstIndex + cmd.indexCount + 0; t += 3) {
            const Vertex2D& a = list.vertices[list.indices[t]];
            const Vertex2D& b = list.vertices[list.indices[t + 1]];
            const Vertex2D& c = list.vertices[list.indices[t + 2]];
            const double area = edge(a.position, b.position, c.position);
            // Flat triangles, such as those of a zero-width column in a sliced image, would divide
            // by zero below.
            if (std::abs(area) < 1e-6f) continue;
            const int x0 = std::max(
                cx0, static_cast<int>(std::floor(std::min({a.position.x, b.position.x, c.position.x}))));
            const int x1 = std::min(
                cx1, static_cast<int>(std::ceil(std::max({a.position.x, b.position.x, c.position.x}))));
            const int y0 = std::max(
                cy0, static_cast<int>(std::floor(std::min({a.position.y, b.position.y, c.position.y}))));
            const int y1 = std::min(
                cy1, static_cast<int>(std::ceil(std::max({a.position.y, b.position.y, c.position.y}))));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const Vec2 p(x + 0.5f, y + 0.5f);
                    // Edge functions with a tie rule, so a pixel on an edge two triangles share
                    // is drawn exactly once.
                    const double e0 = edge(b.position, c.position, p) / area,
                                 e1 = edge(c.position, a.position, p) / area,
                                 e2 = edge(a.position, b.position, p) / area;
                    if (!inside(e0, b.position, c.position, area) ||
                        !inside(e1, c.position, a.position, area) ||
                        !inside(e2, a.position, b.position, area))
                        continue;
                    const float w0 = static_cast<float>(e0), w1 = static_cast<float>(e1),
                                w2 = static_cast<float>(e2);
                    // The weights belong to a, b and c in that order, each measured from the
                    // opposite edge, and add up to 1.
                    const Vec2 uv = a.uv * w0 + b.uv * w1 + c.uv * w2;
                    Vec4 col = unpack(a.color) * w0 + unpack(b.color) * w1 + unpack(c.color) * w2;
                    if (cmd.image) col *= sampleImage(*cmd.image, uv);
                    uint8_t* d = target.pixel(x, y);
                    const float sa = col.w;
                    // White at alpha 0.5 over 100 gives 127.5 + 50, stored as 177. The clamp keeps
                    // the cast within a byte.
                    for (int k = 0; k < 3; ++k)
                        d[k] = static_cast<uint8_t>(
                            std::clamp(col[k] * sa * 255.0f + d[k] * (1 - sa), 0.0f, 255.0f));
                    d[3] = static_cast<uint8_t>(std::clamp(sa * 255.0f + d[3] * (1 - sa), 0.0f, 255.0f));
                }
        }
    }
}

// Covered area of a draw list's triangles in pixels (geometry tests).
inline float coveredArea(const DrawList2D& list) {
    float sum = 0;
    for (size_t t = 0; t + 2 < list.indices.size(); t += 3) {
        const Vec2 a = list.vertices[list.indices[t]].position,
                   b = list.vertices[list.indices[t + 1]].position,
                   c = list.vertices[list.indices[t + 2]].position;
        // The absolute value stops opposite windings from cancelling out. Overlaps count twice and
        // clips are ignored.
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return sum;
}

} // namespace eng::test

#pragma once
// A tiny reference rasteriser for draw lists: triangles filled with bilinear texture
// samples times the vertex colour, blended over the target with straight alpha, inside
// each command's clip. Only for looking at UI output in tests.
#include <algorithm>
#include <cmath>

#include "engine/core/draw2d.h"

namespace eng::test {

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
    return glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), fx), glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}

inline Vec4 unpack(uint32_t c) {
    return Vec4(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff, (c >> 24) & 0xff) / 255.0f;
}

inline void rasterise(const DrawList2D& list, Image& target) {
    for (const DrawCmd2D& cmd : list.commands) {
        const int cx0 = std::max(0, static_cast<int>(cmd.clip.x));
        const int cy0 = std::max(0, static_cast<int>(cmd.clip.y));
        const int cx1 = std::min(target.width, static_cast<int>(std::ceil(cmd.clip.x + cmd.clip.z)));
        const int cy1 = std::min(target.height, static_cast<int>(std::ceil(cmd.clip.y + cmd.clip.w)));
        for (uint32_t t = cmd.firstIndex; t + 2 < cmd.firstIndex + cmd.indexCount + 0; t += 3) {
            const Vertex2D& a = list.vertices[list.indices[t]];
            const Vertex2D& b = list.vertices[list.indices[t + 1]];
            const Vertex2D& c = list.vertices[list.indices[t + 2]];
            const float area = (b.position.x - a.position.x) * (c.position.y - a.position.y) -
                               (b.position.y - a.position.y) * (c.position.x - a.position.x);
            if (std::abs(area) < 1e-6f) continue;
            const int x0 = std::max(cx0, static_cast<int>(std::floor(std::min({a.position.x, b.position.x, c.position.x}))));
            const int x1 = std::min(cx1, static_cast<int>(std::ceil(std::max({a.position.x, b.position.x, c.position.x}))));
            const int y0 = std::max(cy0, static_cast<int>(std::floor(std::min({a.position.y, b.position.y, c.position.y}))));
            const int y1 = std::min(cy1, static_cast<int>(std::ceil(std::max({a.position.y, b.position.y, c.position.y}))));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const Vec2 p(x + 0.5f, y + 0.5f);
                    const float w0 = ((b.position.x - p.x) * (c.position.y - p.y) - (b.position.y - p.y) * (c.position.x - p.x)) / area;
                    const float w1 = ((c.position.x - p.x) * (a.position.y - p.y) - (c.position.y - p.y) * (a.position.x - p.x)) / area;
                    const float w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    const Vec2 uv = a.uv * w0 + b.uv * w1 + c.uv * w2;
                    Vec4 col = unpack(a.color) * w0 + unpack(b.color) * w1 + unpack(c.color) * w2;
                    if (cmd.image) col *= sampleImage(*cmd.image, uv);
                    uint8_t* d = target.pixel(x, y);
                    const float sa = col.w;
                    for (int k = 0; k < 3; ++k)
                        d[k] = static_cast<uint8_t>(std::clamp(col[k] * sa * 255.0f + d[k] * (1 - sa), 0.0f, 255.0f));
                    d[3] = static_cast<uint8_t>(std::clamp(sa * 255.0f + d[3] * (1 - sa), 0.0f, 255.0f));
                }
        }
    }
}

// Covered area of a draw list's triangles in pixels (geometry tests).
inline float coveredArea(const DrawList2D& list) {
    float sum = 0;
    for (size_t t = 0; t + 2 < list.indices.size(); t += 3) {
        const Vec2 a = list.vertices[list.indices[t]].position, b = list.vertices[list.indices[t + 1]].position,
                   c = list.vertices[list.indices[t + 2]].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return sum;
}

} // namespace eng::test

#pragma once
// Screen-space 2D geometry in pixels (origin top left): what the UI and on-screen labels
// hand to the renderer each frame, drawn over the 3D scene in list order.
#include <cstdint>
#include <vector>

#include "engine/core/image.h"
#include "engine/core/math.h"

namespace eng {

struct Vertex2D {
    Vec2 position; // pixels
    Vec2 uv;
    uint32_t color; // RGBA8, r in the lowest byte
};

struct DrawCmd2D {
    const Image* image = nullptr; // null: a plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Vec4 clip{0, 0, 1e9f, 1e9f}; // x, y, width, height in pixels
};

inline uint32_t packColor(const Color& c) {
    auto b = [](float v) { return static_cast<uint32_t>(clamp01(v) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

class DrawList2D {
  public:
    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // A quad with corners in pixels; consecutive quads of one image and clip share a command.
    void addQuad(const Vec2& topLeft, const Vec2& bottomRight, const Vec2& uv0, const Vec2& uv1,
                 uint32_t color, const Image* image = nullptr, const Vec4& clip = {0, 0, 1e9f, 1e9f}) {
        addQuad4({topLeft, {bottomRight.x, topLeft.y}, bottomRight, {topLeft.x, bottomRight.y}},
                 {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}}, color, image, clip);
    }
    // Any four corners (rotated or skewed quads), clockwise from the top left.
    void addQuad4(const Vec2 (&p)[4], const Vec2 (&uv)[4], uint32_t color, const Image* image,
                  const Vec4& clip) {
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        for (int i = 0; i < 4; ++i)
            vertices.push_back({p[i], uv[i], color});
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(base + i);
        if (commands.empty() || commands.back().image != image || commands.back().clip != clip)
            commands.push_back({image, static_cast<uint32_t>(indices.size() - 6), 0, clip});
        commands.back().indexCount += 6;
    }

    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCmd2D> commands;
};

} // namespace eng

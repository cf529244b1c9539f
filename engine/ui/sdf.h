#pragma once
// Signed-distance shapes painted into an image with antialiased edges (the sprite code's
// private toolkit). Distances are in pixels, negative inside; image y runs down.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/image.h"
#include "engine/ui/sprite.h"

namespace eng::sdf {

inline float circle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

inline float roundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    const Vec2 q = glm::abs(p - c) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Radii per corner: x top right, y bottom right, z top left, w bottom left (y down).
inline float roundBox4(Vec2 p, Vec2 c, Vec2 half, Vec4 r) {
    p -= c;
    float rr = p.x > 0 ? (p.y > 0 ? r.y : r.x) : (p.y > 0 ? r.w : r.z);
    const Vec2 q = glm::abs(p) - half + Vec2(rr);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - rr;
}

inline float segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Any simple polygon.
inline float polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * glm::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// The corners of a five-pointed star about c, point up (image y down), outer first.
inline std::vector<Vec2> starPoints(Vec2 c, float outer, float inner) {
    constexpr float kPi = 3.14159265f;
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5;
        v.push_back(c + Vec2(std::cos(a), std::sin(a)) * (i % 2 == 0 ? outer : inner));
    }
    return v;
}

inline float ring(Vec2 p, Vec2 c, float r, float thickness) {
    return std::abs(glm::length(p - c) - r) - thickness * 0.5f;
}

inline float unite(float a, float b) {
    return std::min(a, b);
}
inline float subtract(float a, float cut) {
    return std::max(a, -cut);
}

class Painter {
  public:
    explicit Painter(Image& img) : img_(img) {}
    // Paints colour where the shape is, with one pixel of soft edge, over what is there.
    template <typename F> void fill(F&& dist, const Color& c, float soft = 1.0f) {
        for (int y = 0; y < img_.height; ++y)
            for (int x = 0; x < img_.width; ++x) {
                const float d = dist(Vec2(x + 0.5f, y + 0.5f));
                const float cover = glm::clamp(0.5f - d / soft, 0.0f, 1.0f);
                if (cover > 0) blend(x, y, c, cover);
            }
    }
    // Where the shape is, takes the alpha away (cut-outs in tintable icons).
    template <typename F> void erase(F&& dist) {
        for (int y = 0; y < img_.height; ++y)
            for (int x = 0; x < img_.width; ++x) {
                const float cover = glm::clamp(0.5f - dist(Vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f);
                uint8_t* px = img_.pixel(x, y);
                px[3] = static_cast<uint8_t>(px[3] * (1 - cover) + 0.5f);
            }
    }
    void blend(int x, int y, const Color& c, float cover) {
        uint8_t* px = img_.pixel(x, y);
        const float sa = c.a * cover, da = px[3] / 255.0f;
        const float oa = sa + da * (1 - sa);
        if (oa <= 0) return;
        const float src[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k) {
            const float v = (src[k] * sa + px[k] / 255.0f * da * (1 - sa)) / oa;
            px[k] = static_cast<uint8_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
        px[3] = static_cast<uint8_t>(oa * 255.0f + 0.5f);
    }

  private:
    Image& img_;
};

// An image of clear white pixels (white, so linear filtering never darkens a white edge).
std::shared_ptr<Image> blankImage(int w, int h);
// A drawn sprite by a key naming shape and size, made once and shared.
Sprite cachedSprite(const std::string& key, const std::function<Sprite()>& make);

} // namespace eng::sdf

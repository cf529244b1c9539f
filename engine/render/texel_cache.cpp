#include "engine/render/texel_cache.h"

#include <cmath>

namespace eng {
namespace {

constexpr int64_t kEvictAfterFrames = 600;
// Larger images (glyph atlases) are not looked into: their tables would cost more than
// what they could save.
constexpr int64_t kMaxTexels = 512 * 512;
// Texels of slack for the rounding of interpolated texture coordinates.
constexpr float kTexelSlack = 1.0f / 256;

struct Span {
    int first = 0, last = 0; // texels, inclusive
};

// The texels along one axis of n that coordinates in [lo, hi] read, wrapped into one or
// two spans; returns how many.
int spansOf(float lo, float hi, int n, bool linear, Span (&out)[2]) {
    const float shift = linear ? 0.5f : 0.0f;
    const long a = long(std::floor(lo * float(n) - shift - kTexelSlack));
    const long b = long(std::floor(hi * float(n) - shift + kTexelSlack)) + (linear ? 1 : 0);
    if (b - a + 1 >= n) {
        out[0] = {0, n - 1};
        return 1;
    }
    const long first = ((a % n) + n) % n, last = first + (b - a);
    if (last < n) {
        out[0] = {int(first), int(last)};
        return 1;
    }
    out[0] = {int(first), n - 1};
    out[1] = {0, int(last - n)};
    return 2;
}

// Running sums over the image of the texels for which count is true.
template <typename F> void sumTable(const Image& image, F&& count, std::vector<uint32_t>& table) {
    const size_t stride = size_t(image.width) + 1;
    table.assign(stride * (size_t(image.height) + 1), 0);
    for (int y = 0; y < image.height; ++y) {
        uint32_t row = 0;
        for (int x = 0; x < image.width; ++x) {
            row += count(image.pixel(x, y));
            table[size_t(y + 1) * stride + size_t(x + 1)] = table[size_t(y) * stride + size_t(x + 1)] + row;
        }
    }
}

uint32_t sumIn(const std::vector<uint32_t>& t, size_t stride, const Span& xs, const Span& ys) {
    const size_t x0 = size_t(xs.first), x1 = size_t(xs.last) + 1, y0 = size_t(ys.first),
                 y1 = size_t(ys.last) + 1;
    return t[y1 * stride + x1] - t[y0 * stride + x1] - t[y1 * stride + x0] + t[y0 * stride + x0];
}

} // namespace

TexelRegion TexelCache::region(const Image& image, Vec2 uvMin, Vec2 uvMax, int64_t frame) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || int64_t(w) * h > kMaxTexels || image.rgba.size() < size_t(w) * size_t(h) * 4)
        return {};
    Entry& e = entries_[image.id];
    e.lastUsed = frame;
    if (e.version != image.version || e.notOpaque.empty()) {
        e.version = image.version;
        sumTable(
            image, [](const uint8_t* p) { return p[3] != 255; }, e.notOpaque);
        sumTable(
            image, [](const uint8_t* p) { return (p[0] & p[1] & p[2] & p[3]) != 255; }, e.notWhite);
    }
    const size_t stride = size_t(w) + 1;
    Span xs[2], ys[2];
    const int nx = spansOf(uvMin.x, uvMax.x, w, image.linearFilter, xs);
    const int ny = spansOf(uvMin.y, uvMax.y, h, image.linearFilter, ys);
    TexelRegion r{true, true};
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            r.opaque = r.opaque && sumIn(e.notOpaque, stride, xs[i], ys[j]) == 0;
            r.white = r.white && sumIn(e.notWhite, stride, xs[i], ys[j]) == 0;
        }
    return r;
}

void TexelCache::evict(int64_t frame) {
    std::erase_if(entries_,
                  [frame](const auto& kv) { return frame - kv.second.lastUsed > kEvictAfterFrames; });
}

} // namespace eng

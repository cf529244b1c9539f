#pragma once
// A CPU-side RGBA8 image (sprites drawn in code, font atlases, screenshots). The renderer
// uploads it on first use and again whenever its version changes.
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4, rows top to bottom
    uint64_t id = nextId();    // identity for the renderer's texture cache
    uint32_t version = 1;      // bump after changing pixels
    bool linearFilter = true;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    // Copies are new images with their own texture.
    Image(const Image& o) : width(o.width), height(o.height), rgba(o.rgba), linearFilter(o.linearFilter) {}
    Image& operator=(const Image& o) {
        width = o.width;
        height = o.height;
        rgba = o.rgba;
        linearFilter = o.linearFilter;
        ++version;
        return *this;
    }

    uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }

    static uint64_t nextId() {
        static std::atomic<uint64_t> counter{1};
        return counter++;
    }
};

} // namespace eng

#pragma once
// What the texels under a quad are like, for the overlay's plan: per image version,
// summed tables of the texels that are not fully opaque and of those that are not opaque
// white, made on first use and dropped when the image has not been asked about for a
// while.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/image.h"

namespace eng {

struct TexelRegion {
    bool opaque = false; // every texel has alpha 255
    bool white = false;  // every texel is (255, 255, 255, 255): sampling gives exactly 1
};

class TexelCache {
  public:
    // The texels a quad with texture coordinates in [uvMin, uvMax] may read: with linear
    // filtering that takes in the neighbours, and coordinates wrap (textures repeat).
    // Neither opaque nor white for images larger than 512 x 512.
    TexelRegion region(const Image& image, Vec2 uvMin, Vec2 uvMax, int64_t frame);
    void evict(int64_t frame);

  private:
    struct Entry {
        uint32_t version = 0;
        int64_t lastUsed = 0;
        // (width + 1) x (height + 1) running sums of texels that are not opaque, and of
        // those that are not opaque white.
        std::vector<uint32_t> notOpaque, notWhite;
    };
    std::unordered_map<uint64_t, Entry> entries_;
};

} // namespace eng

/*
 * Encodes an 8 by 6 picture of a single colour as PNG bytes in memory; the two defines compile the
 * image writer into this source with internal linkage.
 */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "promo_fixture.h"

namespace promotest {

std::string PromoFixture::pngOf(uint8_t r, uint8_t g, uint8_t b) {
    constexpr int kW = 8, kH = 6;
    std::vector<uint8_t> rgb;
    for (int i = 0; i < kW * kH; ++i)
        rgb.insert(rgb.end(), {r, g, b});
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, kW, kH, 3, rgb.data(), kW * 3);
    return out;
}

} // namespace promotest

// PNG writing for screenshots (the one place stb_image_write's code is compiled).
#include <zlib.h>

#include <cstdlib>

namespace {

// zlib's deflate in place of stb's own, which is several times slower. The PNG's data is
// a zlib stream either way; memory from malloc, which stb frees.
unsigned char* deflateForPng(unsigned char* data, int length, int* outLength, int level) {
    uLongf size = compressBound(uLong(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, uLong(length), level) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = int(size);
    return out;
}

} // namespace

#define STBIW_ZLIB_COMPRESS deflateForPng
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/log.h"
#include "engine/render/presenter.h"

namespace eng {

namespace {

// Screenshots are for tests and a look: fast beats small. The lowest deflate effort and one
// row filter for every row (stb would try all five on each).
void useFastPng() {
    static const bool set = [] {
        stbi_write_png_compression_level = 1;
        stbi_write_force_png_filter = 1; // each byte minus the one to its left
        return true;
    }();
    (void)set;
}

} // namespace

ScreenshotResult writePng(const Image& image, const std::string& path) {
    useFastPng();
    ScreenshotResult r{false, image.width, image.height, {}};
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < size_t(image.width) * image.height * 4) {
        r.error = "no frame to save";
    } else if (path.empty()) {
        r.error = "no path given";
    } else if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                               image.width * 4)) {
        r.error = "cannot write " + path;
    } else {
        r.ok = true;
    }
    if (!r.ok) log::warn("screenshot: {}", r.error);
    return r;
}

ScreenshotResult Presenter::screenshot(const std::string& path) const {
    if (!renderer_) return {false, 0, 0, "no renderer (open the presenter first)"};
    return writePng(renderer_->readPixels(), path);
}

} // namespace eng

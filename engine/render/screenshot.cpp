// PNG writing for screenshots (the one place stb_image_write's code is compiled).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/log.h"
#include "engine/render/presenter.h"

namespace eng {

ScreenshotResult writePng(const Image& image, const std::string& path) {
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

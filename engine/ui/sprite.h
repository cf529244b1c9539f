#pragma once
// A picture for UI images: an image (shared: many elements show one sprite), the part of
// it to show, and 9-slice borders that keep rounded corners unstretched.
#include <memory>

#include "engine/core/image.h"

namespace eng {

struct Sprite {
    std::shared_ptr<const Image> image;
    Vec4 uvRect{0, 0, 1, 1}; // u0, v0, u1, v1 (v down, as the image rows)
    Vec4 border{0, 0, 0, 0}; // left, bottom, right, top, in image pixels
    float pixelsPerUnit = 1; // image pixels per canvas unit for the borders

    explicit operator bool() const { return image != nullptr; }
    Vec2 pixelSize() const {
        if (!image) return {0, 0};
        return {image->width * (uvRect.z - uvRect.x), image->height * (uvRect.w - uvRect.y)};
    }
};

} // namespace eng

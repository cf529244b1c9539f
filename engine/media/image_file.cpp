/*
 * Turns the bytes of a picture file into a four-channel Image. loadImageFile reads the file and
 * passes its bytes to decodeImage, which checks the size in the header before decoding the pixels
 * and then copies them from stb_image's buffer into the Image. A failure gives nullopt, with the
 * reason stored when the caller passed an error string.
 */
#include "engine/media/image_file.h"

#include <climits>
#include <cstring>

// Static: tests and tools may compile stb_image themselves.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
// Its SSE2 path does not build unoptimised (GCC must fold the shift counts to constants).
#define STBI_NO_SIMD
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#include <fmt/format.h>

#include "engine/core/json.h"

namespace eng {

namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

} // namespace

std::optional<Image> decodeImage(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.empty()) {
        setError(error, "empty file");
        return std::nullopt;
    }
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        setError(error, "file too large");
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header first: a forged size must not make us allocate.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
        setError(error, std::string("not a picture: ") + stbi_failure_reason());
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
        setError(error, fmt::format("picture of {}x{} pixels is outside 1..{}", w, h, kMaxImageSide));
        return std::nullopt;
    }
    // The 4 asks for RGBA whatever the file holds, while channels still gets the file's own count.
    // At the limit of 4096 by 4096 that is 67108864 bytes.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) {
        setError(error, std::string("picture does not decode: ") + stbi_failure_reason());
        return std::nullopt;
    }
    Image image(w, h);
    // Relies on rgba holding w * h * 4 bytes, the size of stb_image's buffer.
    std::memcpy(image.rgba.data(), pixels, image.rgba.size());
    stbi_image_free(pixels);
    return image;
}

std::optional<Image> loadImageFile(const std::string& path, std::string* error) {
    const std::optional<std::string> bytes = readFile(path);
    if (!bytes) {
        setError(error, "cannot read " + path);
        return std::nullopt;
    }
    return decodeImage({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, error);
}

} // namespace eng

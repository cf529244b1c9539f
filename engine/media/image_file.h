#pragma once
// Pictures from files or bytes (PNG, JPEG, BMP, GIF, TGA...), told apart by their
// content, never by a file name. Anything that does not decode gives nullopt and a reason.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/image.h"

namespace eng {

inline constexpr int kMaxImageSide = 4096; // pixels; larger pictures are refused unread

std::optional<Image> decodeImage(std::span<const uint8_t> bytes, std::string* error = nullptr);
std::optional<Image> loadImageFile(const std::string& path, std::string* error = nullptr);

} // namespace eng

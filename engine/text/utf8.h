#pragma once
// UTF-8 decoding that never fails: a broken sequence yields U+FFFD and moves one byte on.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at text[i] and moves i past it. i must be < text.size().
char32_t decodeUtf8(std::string_view text, size_t& i);
void appendUtf8(std::string& out, char32_t cp);

} // namespace eng

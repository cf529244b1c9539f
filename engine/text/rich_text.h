#pragma once
// Rich-text markup: <color=NAME>, <color=#RRGGBB>, <color=#RRGGBBAA> and </color>, nested.
// Anything else that looks like a tag (unknown names, bad colours, a stray </color>) stays
// as literal text, and an unclosed tag colours the rest of the text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct RichChar {
    char32_t cp;
    Color color;
};

// A colour by name ("red", "grey", ...) or "#RRGGBB" / "#RRGGBBAA"; nullopt when unknown.
std::optional<Color> parseColorName(std::string_view name);

// Decodes text (UTF-8) into characters with their colours; base is the colour outside tags.
// With rich off, markup is plain text. out is cleared first (reuse it to avoid allocations).
void parseRichText(std::string_view text, const Color& base, bool rich, std::vector<RichChar>& out);

// The text with the markup that parseRichText understands taken out.
std::string stripRichText(std::string_view text);

} // namespace eng

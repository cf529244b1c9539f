/*
 * Turns marked-up UTF-8 text into a flat list of code points, each with its final colour.
 * parseRichText walks the text once: at a '<' it asks readTag whether a tag starts there, pushes
 * or pops a colour if one does, and otherwise decodes one character. readTag leaves the colour
 * value to parseColorName. stripRichText runs the same parser and re-encodes what is left, so both
 * agree on what counts as markup.
 */
#include "engine/text/rich_text.h"

#include <cctype>

#include "engine/text/utf8.h"

namespace eng {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

// Searched without regard to case. "clear" shares black's value and gets its zero alpha by name in
// parseColorName.
constexpr NamedColor kNamed[] = {
    {"red", 0xFF0000},    {"green", 0x008000},  {"blue", 0x0000FF},    {"yellow", 0xFFFF00},
    {"white", 0xFFFFFF},  {"black", 0x000000},  {"orange", 0xFFA500},  {"grey", 0x808080},
    {"gray", 0x808080},   {"cyan", 0x00FFFF},   {"magenta", 0xFF00FF}, {"lime", 0x00FF00},
    {"purple", 0x800080}, {"brown", 0xA52A2A},  {"pink", 0xFFC0CB},    {"navy", 0x000080},
    {"teal", 0x008080},   {"silver", 0xC0C0C0}, {"maroon", 0x800000},  {"olive", 0x808000},
    {"aqua", 0x00FFFF},   {"clear", 0x000000},
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is defined for unsigned char values and EOF, so the cast keeps bytes above 0x7F
    // valid where char is signed.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Tries to read a tag at text[i] ('<'); on success sets the end (one past '>').
enum class Tag { None, Open, Close };
Tag readTag(std::string_view text, size_t i, size_t& end, Color& color) {
    // The search may run past another '<': in "<<color=red>" the first '<' yields the body
    // "<color=red" and no tag, stays as a character, and the second '<' then reads as the tag.
    const size_t close = text.find('>', i);
    if (close == std::string_view::npos) return Tag::None;
    std::string_view body = text.substr(i + 1, close - i - 1);
    // Written before the body is checked, so end means something only when the result is Open or
    // Close.
    end = close + 1;
    if (equalsIgnoreCase(body, "/color")) return Tag::Close;
    constexpr std::string_view kOpen = "color=";
    if (body.size() <= kOpen.size() || !equalsIgnoreCase(body.substr(0, kOpen.size()), kOpen))
        return Tag::None;
    std::string_view value = body.substr(kOpen.size());
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    auto c = parseColorName(value);
    if (!c) return Tag::None;
    color = *c;
    return Tag::Open;
}

} // namespace

std::optional<Color> parseColorName(std::string_view name) {
    if (!name.empty() && name.front() == '#') {
        std::string_view hex = name.substr(1);
        // The length check also bounds v: eight digits fill its 32 bits exactly.
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        uint32_t v = 0;
        for (char ch : hex) {
            const int d = hexDigit(ch);
            if (d < 0) return std::nullopt;
            v = (v << 4) | static_cast<uint32_t>(d);
        }
        if (hex.size() == 6) return Color::rgb(v);
        // #FF000080 gives v = 0xFF000080: the top 24 bits are red, and 0x80 / 255 is an alpha of
        // about 0.5.
        return Color::rgb(v >> 8, static_cast<float>(v & 0xFF) / 255.0f);
    }
    for (const NamedColor& n : kNamed)
        if (equalsIgnoreCase(n.name, name)) return Color::rgb(n.rgb, n.name == "clear" ? 0.0f : 1.0f);
    return std::nullopt;
}

void parseRichText(std::string_view text, const Color& base, bool rich, std::vector<RichChar>& out) {
    out.clear();
    // Colours of open tags; a small fixed stack keeps this free of allocations. Deeper
    // nesting than this keeps the innermost colours correct and drops the outermost.
    constexpr int kDepth = 16;
    Color stack[kDepth];
    int depth = 0; // open tags
    size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            size_t end = 0;
            Color c;
            const Tag tag = readTag(text, i, end, c);
            if (tag == Tag::Open) {
                if (depth < kDepth) {
                    stack[depth] = c;
                } else {
                    for (int k = 1; k < kDepth; ++k)
                        stack[k - 1] = stack[k];
                    stack[kDepth - 1] = c;
                }
                ++depth;
                i = end;
                continue;
            }
            if (tag == Tag::Close && depth > 0) {
                --depth;
                i = end;
                continue;
            }
        }
        const char32_t cp = decodeUtf8(text, i);
        const Color& c = depth == 0 ? base : stack[(depth < kDepth ? depth : kDepth) - 1];
        // A tag colour sets the hue; the text's own alpha (fades) still applies.
        out.push_back({cp, depth == 0 ? base : Color{c.r, c.g, c.b, c.a * base.a}});
    }
}

std::string stripRichText(std::string_view text) {
    std::vector<RichChar> chars;
    // The colours are thrown away, so the base does not matter. Broken bytes come back as an
    // encoded U+FFFD, so even text without tags can change.
    parseRichText(text, Color{}, true, chars);
    std::string out;
    for (const RichChar& c : chars)
        appendUtf8(out, c.cp);
    return out;
}

} // namespace eng

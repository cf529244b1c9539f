/*
 * Converts sheet cells to typed values and back through overloads of ReadCell and WriteCell. A
 * reader returns false for text that does not fit and then leaves the output untouched; a writer
 * returns nullopt for a value it refuses to put into a cell. Shared templates handle enums and
 * one-value-per-line lists, the lists calling the overload for their element type. Colour channels
 * pass through a rounded form that still maps back to the same byte.
 */
#include "tools/sheet/sheet_cells.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "data/tables/sort_string.h"
#include "data/tables/text.h"

namespace SheetCells {

namespace {

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Returns -1 for anything else, which callers must test before combining digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamping before scaling keeps the result within 0 to 255, so it fits two hex digits.
int toByte(float channel) {
    return static_cast<int>(std::lround(eng::clamp01(channel) * 255.0f));
}

// A member by name, or by the number of a member the game knows.
template <typename E, typename Parse> bool readEnum(std::string_view cell, E& out, Parse parse) {
    const std::string_view text = TrimSpace(cell);
    if (auto byName = parse(text)) {
        out = *byName;
        return true;
    }
    const std::optional<int32_t> number = ParseInt32(text);
    if (!number) return false;
    const auto value = static_cast<E>(*number);
    // The cast accepts any number, so membership is tested by a round trip: the value's text must
    // parse as a name again.
    if (!parse(ToString(value))) return false; // not a member
    out = value;
    return true;
}

template <typename E> std::optional<std::string> writeEnum(E value) {
    const std::string name = ToString(value);
    // ToString gives a bare number for a value without a name, so text that parses as an integer
    // marks a non-member.
    if (ParseInt32(name)) return std::nullopt; // a number the game has no member for
    return name;
}

template <typename T> bool readEachLine(std::string_view cell, std::vector<T>& out) {
    // Values gather in a local list, so a bad later line, as in "1", "x", leaves out as it was.
    std::vector<T> values;
    size_t start = 0;
    while (true) {
        const size_t end = cell.find('\n', start);
        T v{};
        if (!ReadCell(
                cell.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), v))
            return false;
        values.push_back(v);
        if (end == std::string_view::npos) break;
        // A line feed at the very end opens one more, empty line, which must be readable too; for
        // floats it makes the whole cell fail.
        start = end + 1;
    }
    out = std::move(values);
    return true;
}

template <typename T> std::optional<std::string> writeEachLine(const std::vector<T>& values) {
    std::string cell;
    for (size_t i = 0; i < values.size(); ++i) {
        const std::optional<std::string> one = WriteCell(values[i]);
        // One unwritable element refuses the whole list, since skipping it would shift the later
        // values.
        if (!one) return std::nullopt;
        if (i > 0) cell += '\n';
        cell += *one;
    }
    return cell;
}

} // namespace

bool ReadCell(std::string_view cell, int32_t& out) {
    const std::optional<int32_t> v = ParseInt32(cell);
    if (v) out = *v;
    return v.has_value();
}

bool ReadCell(std::string_view cell, float& out) {
    std::string_view text = TrimSpace(cell);
    // from_chars does not accept a leading plus sign, so it is removed here.
    if (text.starts_with('+')) text.remove_prefix(1);
    float v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed, so "1.5x" fails. from_chars also understands "inf" and
    // "nan", which the finite test turns away.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool ReadCell(std::string_view cell, bool& out) {
    const std::string_view text = TrimSpace(cell);
    if (equalsNoCase(text, "true"))
        out = true;
    else if (equalsNoCase(text, "false"))
        out = false;
    else
        return false;
    return true;
}

bool ReadCell(std::string_view cell, std::string& out) {
    out = cell;
    return true;
}

bool ReadCell(std::string_view cell, eng::Color& out) {
    std::string_view hex = TrimSpace(cell);
    if (hex.starts_with('#')) hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1 and stays so for six digits; eight digits overwrite it. "#FF8000" gives 1,
    // 0.502, 0 and alpha 1.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const int h = hexDigit(hex[2 * i]), l = hexDigit(hex[2 * i + 1]);
        if (h < 0 || l < 0) return false;
        channels[i] = ChannelFromByte(h * 16 + l);
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool ReadCell(std::string_view cell, ModeName& out) {
    return readEnum(cell, out, ParseModeName);
}
bool ReadCell(std::string_view cell, UnlockType& out) {
    return readEnum(cell, out, ParseUnlockType);
}

bool ReadCell(std::string_view cell, std::vector<std::string>& out) {
    out.clear();
    size_t start = 0;
    // Empty lines are dropped, so "a", "", "b" gives two entries and an empty cell gives none. At
    // the end of the text start becomes size + 1, which ends the loop.
    while (start <= cell.size()) {
        size_t end = cell.find('\n', start);
        if (end == std::string_view::npos) end = cell.size();
        if (end > start) out.emplace_back(cell.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

bool ReadCell(std::string_view cell, std::vector<int32_t>& out) {
    return readEachLine(cell, out);
}
bool ReadCell(std::string_view cell, std::vector<float>& out) {
    return readEachLine(cell, out);
}

std::optional<std::string> WriteCell(int32_t value) {
    return fmt::format("{}", value);
}

std::optional<std::string> WriteCell(float value) {
    // The float reader refuses infinities and NaN, so they are not written either.
    if (!std::isfinite(value)) return std::nullopt;
    return fmt::format("{}", value); // shortest text that reads back to the same float
}

std::optional<std::string> WriteCell(bool value) {
    return value ? "TRUE" : "FALSE";
}
std::optional<std::string> WriteCell(const std::string& value) {
    return value;
}

std::optional<std::string> WriteCell(const eng::Color& c) {
    const int a = toByte(c.a);
    // Alpha is compared after rounding, so 0.999 counts as opaque and gives the six-digit form,
    // which reads back as 1. An alpha of 0.5 becomes 128 and adds "80".
    if (a == 255) return fmt::format("#{:02X}{:02X}{:02X}", toByte(c.r), toByte(c.g), toByte(c.b));
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", toByte(c.r), toByte(c.g), toByte(c.b), a);
}

std::optional<std::string> WriteCell(ModeName value) {
    return writeEnum(value);
}
std::optional<std::string> WriteCell(UnlockType value) {
    return writeEnum(value);
}

std::optional<std::string> WriteCell(const std::vector<std::string>& values) {
    // The reader skips empty lines and splits at line feeds, so such entries would vanish or
    // become two.
    for (const std::string& v : values)
        if (v.empty() || v.find('\n') != std::string::npos) return std::nullopt; // would not read back
    return writeEachLine(values);
}

std::optional<std::string> WriteCell(const std::vector<int32_t>& values) {
    return writeEachLine(values);
}
std::optional<std::string> WriteCell(const std::vector<float>& values) {
    return writeEachLine(values);
}

// Rounds to three decimals: 128 / 255 = 0.50196 becomes 0.502. The error is at most 0.0005, or
// about 0.13 of a byte step, so toByte returns the original byte.
float ChannelFromByte(int byte) {
    return static_cast<float>(std::round(static_cast<double>(byte) / 255.0 * 1000.0) / 1000.0);
}

// Takes a zero-based column. The letters have no zero digit, hence the n - 1 in both places: 0 is
// A, 25 is Z, and 26 gives n = 27, which yields A, then n = 1 and another A, so AA.
std::string ColumnLetters(size_t column) {
    std::string letters;
    for (size_t n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

} // namespace SheetCells

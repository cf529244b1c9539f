#pragma once
// One sheet cell <-> one field value. Reading gets a non-empty cell with its carriage
// returns already removed and fails (false) on text that does not convert; writing gives
// the cell text the reader reads back to the same value, or nullopt when the value has
// no cell form (a mode number the game does not know).
//
// Cell forms: whole numbers and numbers as written ("5", "-3", "5.6"), white space
// around them allowed; TRUE / FALSE in any case; mode and unlock names ("GlassBridge",
// "Cash") or their numbers; colours as RRGGBB or RRGGBBAA hex with or without "#"
// (channels kept to three decimals, which names every 8-bit value); text as it stands
// (picture, texture and template cells hold the resource path). Lists hold one element
// per line: text lists keep their non-empty lines, other lists parse every line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/mode_name.h"
#include "engine/core/math.h"

namespace SheetCells {

bool ReadCell(std::string_view cell, int32_t& out);
bool ReadCell(std::string_view cell, float& out);
bool ReadCell(std::string_view cell, bool& out);
bool ReadCell(std::string_view cell, std::string& out);
bool ReadCell(std::string_view cell, eng::Color& out);
bool ReadCell(std::string_view cell, ModeName& out);
bool ReadCell(std::string_view cell, UnlockType& out);
bool ReadCell(std::string_view cell, std::vector<std::string>& out);
bool ReadCell(std::string_view cell, std::vector<int32_t>& out);
bool ReadCell(std::string_view cell, std::vector<float>& out);

std::optional<std::string> WriteCell(int32_t value);
std::optional<std::string> WriteCell(float value);
std::optional<std::string> WriteCell(bool value);
std::optional<std::string> WriteCell(const std::string& value);
std::optional<std::string> WriteCell(const eng::Color& value);
std::optional<std::string> WriteCell(ModeName value);
std::optional<std::string> WriteCell(UnlockType value);
std::optional<std::string> WriteCell(const std::vector<std::string>& value);
std::optional<std::string> WriteCell(const std::vector<int32_t>& value);
std::optional<std::string> WriteCell(const std::vector<float>& value);

// What a cell of that type must hold, for messages ("a whole number").
template <typename M> constexpr const char* Expected();
template <> constexpr const char* Expected<int32_t>() {
    return "a whole number";
}
template <> constexpr const char* Expected<float>() {
    return "a number";
}
template <> constexpr const char* Expected<bool>() {
    return "TRUE or FALSE";
}
template <> constexpr const char* Expected<std::string>() {
    return "text";
}
template <> constexpr const char* Expected<eng::Color>() {
    return "a colour RRGGBB or RRGGBBAA";
}
template <> constexpr const char* Expected<ModeName>() {
    return "a mode name";
}
template <> constexpr const char* Expected<UnlockType>() {
    return "None or Cash or Ads";
}
template <> constexpr const char* Expected<std::vector<std::string>>() {
    return "text lines";
}
template <> constexpr const char* Expected<std::vector<int32_t>>() {
    return "a whole number on each line";
}
template <> constexpr const char* Expected<std::vector<float>>() {
    return "a number on each line";
}

// A colour channel as the tables keep it: the 8-bit value, to three decimals.
float ChannelFromByte(int byte);

// Spreadsheet column letters: 0 -> "A", 25 -> "Z", 26 -> "AA".
std::string ColumnLetters(size_t column);

} // namespace SheetCells

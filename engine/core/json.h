#pragma once
// One JSON type for the whole game: ordered, because stored records keep field order.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::ordered_json;

// Parses without throwing; nullopt (and the parser's message in *error) on bad input.
std::optional<Json> parseJson(std::string_view text, std::string* error = nullptr);

// Reads a whole file; nullopt when it cannot be opened.
std::optional<std::string> readFile(const std::string& path);
// Writes atomically: a temporary file beside it, flushed, then renamed over it.
bool writeFileAtomic(const std::string& path, std::string_view contents);

} // namespace eng

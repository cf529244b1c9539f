#pragma once
// One JSON type for the whole game: ordered, because stored records keep field order.
//
// Every reader of JSON from outside the build (files, server answers, driver requests)
// goes through parseJson: it refuses text nested deeper than kJsonMaxDepth before the
// parser sees it, because copying, comparing and dumping a value recurse once per level,
// and a value a few thousand levels deep would overflow the stack.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::ordered_json;

// Arrays and objects nested in one another at most this deep (a flat object is 1).
constexpr int kJsonMaxDepth = 64;

// Why a text did not parse.
struct JsonProblem {
    std::string message; // valid UTF-8; may quote a few bytes of the text
    size_t byte = 0;     // where the parser stopped (1-based; 0 when it did not run)
    bool tooDeep = false;
};

// Parses without throwing; nullopt (and the reason) on bad input or input nested deeper
// than maxDepth.
std::optional<Json> parseJson(std::string_view text, JsonProblem& problem, int maxDepth = kJsonMaxDepth);
std::optional<Json> parseJson(std::string_view text, std::string* error = nullptr);

// How deep arrays and objects nest in text (strings skipped), counted up to limit + 1.
int jsonDepth(std::string_view text, int limit);

// The text with every byte that is not part of a well-formed UTF-8 sequence replaced by
// U+FFFD, so it can always be written into JSON.
std::string validUtf8(std::string_view s);

// Reads a whole regular file; nullopt (and the reason in *error) when it cannot be
// opened or is not a file (a folder, for example).
std::optional<std::string> readFile(const std::string& path, std::string* error = nullptr);
// Writes atomically: a temporary file beside it, flushed, then renamed over it.
bool writeFileAtomic(const std::string& path, std::string_view contents);

} // namespace eng

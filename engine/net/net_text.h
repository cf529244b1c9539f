/*
 * Folds case into a new string and trims whitespace without copying.
 */
#pragma once
// Small text helpers shared by the module's sources (internal).
#include <cctype>
#include <string>
#include <string_view>

namespace eng::net_text {

inline std::string lowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result views the caller's text, which must outlive it; all-blank input gives an empty view.
inline std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

} // namespace eng::net_text

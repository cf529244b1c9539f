#pragma once
// The product's own names, handed to the engine, which knows none of them.
namespace app::product {

inline constexpr const char* kName = "Quorrel 3D";         // the window title, the log's first line
inline constexpr const char* kDataFolder = "quorrel3d";    // under $XDG_DATA_HOME or ~/.local/share
inline constexpr const char* kLogFile = "quorrel.log";     // in the data folder
inline constexpr const char* kUserAgent = "Quorrel3D/0.1"; // web requests

} // namespace app::product

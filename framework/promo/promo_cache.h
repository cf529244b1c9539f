#pragma once
// Names of the promotion files in the save folder. A file is named after a stable 32-bit
// hash of its URL's file name (FNV-1a over the name's bytes), so a name from a URL never
// becomes a path by itself: whatever the URL holds ("../", "/", odd bytes), the file is
// "<decimal hash>.<extension>" in the save folder.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Promo {

// FNV-1a, 32 bits: the same on every run, build and platform.
uint32_t CacheHash(std::string_view name);

// The URL's file name without its extension ("https://x/a/b.mp4?v=2" gives "b");
// nullopt when the URL names no file (no "/", or nothing after the last one).
std::optional<std::string> CacheName(std::string_view url);

// "<CacheHash(name)>.<extension>".
std::string CacheFileName(std::string_view name, std::string_view extension);

// Whether a file name has the form CacheFileName gives, for that extension (only such
// files are ever cleaned up).
bool IsCacheFileName(std::string_view fileName, std::string_view extension);

} // namespace Orvane::Promo

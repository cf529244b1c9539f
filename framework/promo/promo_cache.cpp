/*
 * Maps a promotion's URL to its cache file name and recognises such names on disk, so that a
 * clean-up can pick them out.
 */
#include "framework/promo/promo_cache.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/core/utility.h"

namespace Orvane::Promo {

uint32_t CacheHash(std::string_view name) {
    uint32_t h = 2166136261u;
    // Read as unsigned: a signed char would sign-extend bytes above 127 and change the hash.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::optional<std::string> CacheName(std::string_view url) {
    std::optional<std::string> file = Utility::GetUrlFilename(url);
    if (!file || file->empty()) return std::nullopt;
    // Cuts at the last dot only, so "a.b.mp4" gives "a.b".
    if (const size_t dot = file->find_last_of('.'); dot != std::string::npos) file->erase(dot);
    return file;
}

std::string CacheFileName(std::string_view name, std::string_view extension) {
    return fmt::format("{}.{}", CacheHash(name), extension);
}

bool IsCacheFileName(std::string_view fileName, std::string_view extension) {
    if (fileName.size() <= extension.size() + 1 || !fileName.ends_with(extension)) return false;
    const std::string_view digits = fileName.substr(0, fileName.size() - extension.size() - 1);
    // The largest 32-bit hash, 4294967295, has ten digits; the size check above guarantees at
    // least one.
    return fileName[digits.size()] == '.' && digits.size() <= 10 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace Orvane::Promo

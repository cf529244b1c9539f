#pragma once
// Start-up work that gives the same result every time (sounds made from recipes, pictures
// painted in code, a font's glyphs), kept in files so that runs after the first read it
// instead of redoing it. Each name is one file holding a header (a magic word, the file
// format, the identity of the build that wrote it, the caller's version, the payload's
// length and checksum) and the payload. A file that does not match in every point (written
// by another build or version, cut short, damaged) is never trusted: load() reports it
// and answers nothing, and the caller makes the thing again and stores it anew.
//
// With no folder (tests, tools) nothing is read or written. Writes go to a file of their
// own and are renamed into place, so runs sharing the folder never see half a file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class BakeCache {
  public:
    static BakeCache& global();

    // Where the files go; empty turns the cache off. Made when missing.
    void setFolder(std::string folder);
    const std::string& folder() const { return folder_; }

    // The stored payload of name at version, or nothing when there is none that can be
    // trusted. name: letters, digits, '_' and '-'.
    std::optional<std::vector<uint8_t>> load(std::string_view name, uint32_t version) const;
    // Stores payload under name at version; false (logged) when it cannot be written.
    bool store(std::string_view name, uint32_t version, std::span<const uint8_t> payload) const;

    // The running build's identity: its linker build id, else the executable's size and
    // time. Files from any other build are stale.
    static const std::string& buildId();
    // A checksum of bytes (fast: eight bytes at a time).
    static uint64_t checksum(std::span<const uint8_t> bytes);

  private:
    std::string path(std::string_view name) const;
    std::string folder_;
};

} // namespace eng

#pragma once
// Many small baked things in one bake-cache file (see bake_cache.h), found by key: the
// file is read on the first lookup, what is made meanwhile is added, and saveAll() writes
// every pack that gained something back. Any thread.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class BakePack {
  public:
    // saveAll() knows every pack that exists (the game's are function statics).
    BakePack(std::string name, uint32_t version);
    ~BakePack();
    BakePack(const BakePack&) = delete;
    BakePack& operator=(const BakePack&) = delete;

    // The bytes kept under key, if any.
    std::optional<std::vector<uint8_t>> find(const std::string& key);
    // Keeps bytes under key (nothing when the bake cache has no folder).
    void add(const std::string& key, std::vector<uint8_t> bytes);
    // Writes this pack when something was added since it was read.
    void save();
    // Saves every pack (the app calls it as it closes).
    static void saveAll();

  private:
    void load();

    std::mutex mutex_;
    std::string name_;
    uint32_t version_;
    bool loaded_ = false;
    bool changed_ = false;
    std::map<std::string, std::vector<uint8_t>, std::less<>> entries_;
};

} // namespace eng

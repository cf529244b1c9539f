/*
 * Holds keyed byte blocks in memory, backed by one BakeCache file per pack. The first find() or
 * add() that needs the map reads the file, add() marks the pack changed, and save() rewrites the
 * whole file from the map. mutex_ guards a pack's map and flags, while a separate mutex guards the
 * list of packs that saveAll() walks.
 */
#include "engine/core/bake_pack.h"

#include "engine/core/bake_cache.h"
#include "engine/core/bytes.h"
#include "engine/core/log.h"

namespace eng {
namespace {

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}

std::vector<BakePack*>& registry() {
    static std::vector<BakePack*> packs;
    return packs;
}

} // namespace

BakePack::BakePack(std::string name, uint32_t version) : name_(std::move(name)), version_(version) {
    std::lock_guard lock(registryMutex());
    registry().push_back(this);
}

BakePack::~BakePack() {
    std::lock_guard lock(registryMutex());
    std::erase(registry(), this);
}

void BakePack::saveAll() {
    std::vector<BakePack*> packs;
    {
        // The list is copied so that file writes do not hold up packs being made; a pack must not
        // be destroyed meanwhile.
        std::lock_guard lock(registryMutex());
        packs = registry();
    }
    for (BakePack* p : packs)
        p->save();
}

void BakePack::load() {
    // Set before reading, so a missing or damaged file is tried once, not on each lookup. The
    // caller holds mutex_.
    loaded_ = true;
    const std::optional<std::vector<uint8_t>> file = BakeCache::global().load(name_, version_);
    if (!file) return;
    ByteReader r(*file);
    const auto count = r.get<uint64_t>();
    // Filled apart from entries_, so a file that breaks off halfway leaves no partial set.
    std::map<std::string, std::vector<uint8_t>, std::less<>> read;
    for (uint64_t i = 0; i < count && r.ok(); ++i) {
        std::string key = r.string();
        const std::span<const uint8_t> bytes = r.bytes();
        read.emplace(std::move(key), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    if (!r.ok() || !r.atEnd()) {
        log::warn("bake cache: the pack {} does not read; it is made again", name_);
        return;
    }
    entries_ = std::move(read);
}

std::optional<std::vector<uint8_t>> BakePack::find(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!loaded_) load();
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void BakePack::add(const std::string& key, std::vector<uint8_t> bytes) {
    if (BakeCache::global().folder().empty()) return; // nowhere to keep it
    std::lock_guard lock(mutex_);
    if (!loaded_) load();
    entries_[key] = std::move(bytes);
    changed_ = true;
}

void BakePack::save() {
    std::lock_guard lock(mutex_);
    if (!changed_) return;
    ByteWriter w;
    w.put(uint64_t(entries_.size()));
    for (const auto& [key, bytes] : entries_) {
        w.put(std::string_view(key));
        w.put(std::span<const uint8_t>(bytes));
    }
    // After a failed write changed_ stays true and the next save() tries again.
    if (BakeCache::global().store(name_, version_, w.bytes())) changed_ = false;
}

} // namespace eng

/*
 * Keeps each key's value as either an int or a string in one map, so setting a key replaces its
 * old value and type, and reading it as the other type gives the fallback without converting.
 */
#include "data/store/memory_store.h"

bool MemoryStore::hasKey(const std::string& key) const {
    return values_.contains(key);
}

std::string MemoryStore::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : fallback;
}

void MemoryStore::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    // Counts every call, even one that stores the same value again.
    ++writes_;
}

int MemoryStore::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* i = std::get_if<int>(&it->second);
    return i ? *i : fallback;
}

void MemoryStore::setInt(const std::string& key, int value) {
    values_[key] = value;
    ++writes_;
}

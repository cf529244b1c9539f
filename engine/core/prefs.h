#pragma once
// The preferences store: ints, floats and strings by key, in SQLite in the data folder.
// Every set is durable when the call returns. A store file that cannot be opened or is
// corrupt is moved aside (kept, never deleted) and the game starts with an empty store.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace eng {

class Prefs {
public:
    // path: the database file; ":memory:" for a throwaway store in tests.
    explicit Prefs(const std::string& path);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Every key with its value, in key order (the driver's "prefs" request).
    Json dump() const;
    // The file the store was moved aside to at open, if it was broken.
    const std::optional<std::string>& setAsidePath() const { return setAside_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::optional<std::string> setAside_;
};

} // namespace eng

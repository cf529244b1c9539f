#pragma once
// The preferences store: ints, floats and strings by key, in SQLite in the data folder.
// Every set is durable when the call returns. A corrupt store file is moved aside (kept,
// never deleted) and the game starts with an empty store; one this user may not read or
// write is left as it is and reported (accessDenied).
//
// Reading a key stored with another kind: ints and floats convert into each other (a
// float read as an int is truncated toward zero; NaN or out of int range gives the
// fallback); a string never reads as a number and a number never reads as a string
// (the fallback is returned), so a record can never be mistaken for a flag.
//
// One connection, guarded by a mutex: safe to call from any thread, meant for the main one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace eng {

class Prefs {
  public:
    enum class Kind { Int = 0, Float = 1, String = 2 };

    // path: the database file; ":memory:" for a throwaway store in tests.
    explicit Prefs(const std::string& path);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;

    // True once the value is committed and synced to the file. False (and a log line)
    // when the write failed (disk full, I/O error) or the value cannot be stored (NaN);
    // the previous value is then kept.
    bool setInt(const std::string& key, int value);
    bool setFloat(const std::string& key, float value);
    bool setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    // The kind a key was stored with; nullopt when absent.
    std::optional<Kind> kindOf(const std::string& key) const;
    bool deleteKey(const std::string& key);
    bool deleteAll();

    // Every key with its value, in key order (the driver's "prefs" request).
    Json dump() const;
    // The file the store was moved aside to at open, if it was broken.
    const std::optional<std::string>& setAsidePath() const { return setAside_; }
    // Why the store could not be used for want of permission (it is then left untouched
    // and the store lives in memory); nullopt otherwise.
    const std::optional<std::string>& accessDenied() const { return accessDenied_; }
    // False when no file could be used at all (e.g. an unwritable folder): the store then
    // lives in memory for this run and every set returns false.
    bool persistent() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::optional<std::string> setAside_;
    std::optional<std::string> accessDenied_;
};

} // namespace eng

#pragma once
// The key-value store the player record and the remote keys are kept in. The game runs
// it over the preferences store (PrefsStore); tests use MemoryStore. Only the calls the
// data layer needs are here.
#include <string>

class RecordStore {
  public:
    virtual ~RecordStore() = default;

    virtual bool hasKey(const std::string& key) const = 0;
    // The stored string, or fallback when the key is missing or holds another type.
    virtual std::string getString(const std::string& key, const std::string& fallback) const = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    // The stored int, or fallback when the key is missing or holds another type.
    virtual int getInt(const std::string& key, int fallback) const = 0;
    virtual void setInt(const std::string& key, int value) = 0;
};

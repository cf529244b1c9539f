#pragma once
// An in-memory RecordStore for tests, benchmarks and headless tools. Counts writes so
// callers can check that nothing is saved without a change.
#include <map>
#include <string>
#include <variant>

#include "data/store/record_store.h"

class MemoryStore : public RecordStore {
  public:
    bool hasKey(const std::string& key) const override;
    std::string getString(const std::string& key, const std::string& fallback) const override;
    void setString(const std::string& key, const std::string& value) override;
    int getInt(const std::string& key, int fallback) const override;
    void setInt(const std::string& key, int value) override;

    void deleteKey(const std::string& key) { values_.erase(key); }
    // Number of set calls since construction.
    int writes() const { return writes_; }

  private:
    std::map<std::string, std::variant<int, std::string>> values_;
    int writes_ = 0;
};

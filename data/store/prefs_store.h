#pragma once
// RecordStore over the engine's preferences store: what the game uses at run time.
#include "data/store/record_store.h"

namespace eng {
class Prefs;
}

class PrefsStore : public RecordStore {
  public:
    explicit PrefsStore(eng::Prefs& prefs) : prefs_(prefs) {}

    bool hasKey(const std::string& key) const override;
    std::string getString(const std::string& key, const std::string& fallback) const override;
    void setString(const std::string& key, const std::string& value) override;
    int getInt(const std::string& key, int fallback) const override;
    void setInt(const std::string& key, int value) override;

  private:
    eng::Prefs& prefs_;
};

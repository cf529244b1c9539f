#pragma once
// The preferences store as the framework sees it: small integers and strings by key (the
// offline event queue, first-launch and conversion flags). The app points it at the run's
// store; without one (tests of single classes) a throwaway in-memory store serves.
#include <string>

#include "engine/core/prefs.h"

namespace Orvane {

class PlayerPrefs {
  public:
    static void SetStore(eng::Prefs* prefs);
    static eng::Prefs& Store();

    static int GetInt(const std::string& key, int fallback = 0) { return Store().getInt(key, fallback); }
    static void SetInt(const std::string& key, int value) { Store().setInt(key, value); }
    static std::string GetString(const std::string& key, const std::string& fallback = "") {
        return Store().getString(key, fallback);
    }
    static void SetString(const std::string& key, const std::string& value) { Store().setString(key, value); }
    // Every set is already durable when it returns; kept for the callers that ask for it.
    static void Save() {}
};

} // namespace Orvane

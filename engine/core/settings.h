#pragma once
// Settings: SDK keys, ad-unit ids, endpoints and other values the build ships with.
// Each layer registers its compiled-in defaults; a JSON object file (settings.json in the
// data folder, or --settings FILE) overrides them key by key. A file that is not a JSON
// object is reported and ignored as a whole; a key whose value has another type than its
// default is reported and ignored alone. Values of secret-looking keys never reach the log.
//
// Defaults and the file are set up at start-up on the main thread; reads are safe from
// any thread once that is done.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace eng {

class Settings {
  public:
    Settings() = default;
    static Settings& global();

    // A compiled-in default, registered by the layer that owns the key. Registering the
    // same key again replaces the default. An override of another type already loaded
    // for this key is dropped (and reported) here.
    void setDefault(const std::string& key, Json value);

    // Reads overrides from a file. A missing file is quietly fine unless required (the
    // player named it with --settings). False when the file was not used.
    bool loadFile(const std::string& path, bool required = false);
    // The same from text; source names it in log lines. On failure earlier overrides stay.
    bool loadText(std::string_view text, const std::string& source);
    void clearOverrides() { overrides_.clear(); }

    // The override, else the default; nullptr when the key has neither.
    const Json* find(const std::string& key) const;
    bool has(const std::string& key) const { return find(key) != nullptr; }

    // Each returns the fallback when the key is missing or of another type.
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    bool getBool(const std::string& key, bool fallback = false) const;

    // Every key with its effective value, secret ones as "<hidden>", in key order.
    Json dumpRedacted() const;

    // True for names that mark a secret: containing key, secret, token, password, ...
    // (any case). Better to hide a harmless value than to log a real key.
    static bool isSecret(std::string_view key);

  private:
    bool acceptsOverride(const std::string& key, const Json& value, const std::string& source) const;

    std::map<std::string, Json> defaults_;
    std::map<std::string, Json> overrides_;
};

} // namespace eng

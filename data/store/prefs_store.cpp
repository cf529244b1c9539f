// Kept in its own file: only programs that use the preferences store link against it.
#include "data/store/prefs_store.h"

#include "engine/core/prefs.h"

bool PrefsStore::hasKey(const std::string& key) const {
    return prefs_.hasKey(key);
}

std::string PrefsStore::getString(const std::string& key, const std::string& fallback) const {
    return prefs_.getString(key, fallback);
}

void PrefsStore::setString(const std::string& key, const std::string& value) {
    prefs_.setString(key, value);
}

int PrefsStore::getInt(const std::string& key, int fallback) const {
    return prefs_.getInt(key, fallback);
}

void PrefsStore::setInt(const std::string& key, int value) {
    prefs_.setInt(key, value);
}

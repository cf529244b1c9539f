#pragma once
// A record kept as JSON text in the record store under a key. T provides
//   eng::Json ToJson() const;
//   static std::optional<T> FromJson(const eng::Json&, bool* faulty);
// where nullopt means "not this record at all" and *faulty means "read, but some stored
// values could not be used". Stored text that cannot be used in full is never dropped: it
// is copied aside under "<key>.broken-<n>" (first free n from 1, once per distinct text)
// before anything new is written under the key.
#include <optional>
#include <string>
#include <string_view>

#include "data/store/record_store.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

// Copies text to the first free "<key>.broken-<n>" and returns that key; a text already
// kept under one of them is not copied again (that key is returned).
std::string KeepRecordAside(RecordStore& store, const std::string& key, const std::string& text);

template <typename T> class StorageDataBase {
  public:
    static inline const std::string saveName = "StorageData";

    std::string ToJSonString() const { return static_cast<const T&>(*this).ToJson().dump(); }

    // nullopt when the text is not JSON or not this record; *faulty as for T::FromJson.
    static std::optional<T> FromJSonString(std::string_view text, bool* faulty = nullptr,
                                           std::string* error = nullptr) {
        bool bad = false;
        std::optional<T> record;
        if (std::optional<eng::Json> doc = eng::parseJson(text, error))
            record = T::FromJson(*doc, &bad);
        else
            bad = true;
        if (faulty) *faulty = bad;
        return record;
    }

    void SaveData(RecordStore& store, const std::string& name = saveName) const {
        store.setString(name, ToJSonString());
    }

    // The stored record, or nullopt when there is none or it is unusable (then kept aside).
    static std::optional<T> LoadData(RecordStore& store, const std::string& name = saveName) {
        if (!store.hasKey(name)) return std::nullopt;
        const std::string text = store.getString(name, "");
        bool faulty = false;
        std::string error;
        std::optional<T> record = FromJSonString(text, &faulty, &error);
        if (!record) {
            const std::string aside = KeepRecordAside(store, name, text);
            eng::log::error(
                "The record under \"{}\" is unreadable{}{}; it is kept under \"{}\" and a new record starts",
                name, error.empty() ? "" : ": ", error, aside);
        } else if (faulty) {
            const std::string aside = KeepRecordAside(store, name, text);
            eng::log::warn("The record under \"{}\" has unusable values (defaults used); the original is "
                           "kept under \"{}\"",
                           name, aside);
        }
        return record;
    }
};

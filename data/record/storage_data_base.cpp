#include "data/record/storage_data_base.h"

#include <fmt/format.h>

std::string KeepRecordAside(RecordStore& store, const std::string& key, const std::string& text) {
    for (int n = 1;; ++n) {
        std::string aside = fmt::format("{}.broken-{}", key, n);
        if (!store.hasKey(aside)) {
            store.setString(aside, text);
            return aside;
        }
        // Read again at the next start, the same text is already kept.
        if (store.getString(aside, "") == text) return aside;
    }
}

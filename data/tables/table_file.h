#pragma once
// Reading a table asset file into a table, with the built-in table as the safe default.
#include <optional>
#include <string>

#include "data/tables/table_status.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

// parse: const eng::Json& -> std::optional<T> (nullopt: not a usable table; it logs why).
template <typename T, typename Parse, typename BuiltIn>
T loadTableFile(const std::string& path, Parse parse, BuiltIn builtIn, TableStatus* status) {
    auto finish = [&](TableStatus s, T table) {
        if (status) *status = s;
        return table;
    };
    const std::optional<std::string> text = eng::readFile(path);
    if (!text) {
        eng::log::error("Table file {} cannot be read; using the built-in minimal table", path);
        return finish(TableStatus::Missing, builtIn());
    }
    std::string error;
    const std::optional<eng::Json> doc = eng::parseJson(*text, &error);
    if (!doc) {
        eng::log::error("Table file {} is not valid JSON ({}); using the built-in minimal table", path, error);
        return finish(TableStatus::Broken, builtIn());
    }
    std::optional<T> table = parse(*doc);
    if (!table) {
        eng::log::error("Table file {} is not a usable table; using the built-in minimal table", path);
        return finish(TableStatus::Broken, builtIn());
    }
    return finish(TableStatus::Loaded, std::move(*table));
}

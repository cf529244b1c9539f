#pragma once
// Reading a table file, with the built-in table as the safe default.
#include <optional>
#include <string>

#include "data/tables/table_status.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

// parse: const std::string& text -> std::optional<T> (nullopt: unusable; it logs why).
template <typename T, typename Parse, typename BuiltIn>
T loadTableFile(const std::string& path, Parse parse, BuiltIn builtIn, TableStatus* status) {
    auto finish = [&](TableStatus s, T table) {
        if (status) *status = s;
        return table;
    };
    const std::optional<std::string> text = eng::readFile(path);
    if (!text) {
        eng::log::error("Table file {} cannot be read; the built-in table is used", path);
        return finish(TableStatus::Missing, builtIn());
    }
    std::optional<T> table = parse(*text);
    if (!table) {
        eng::log::error("Table file {} is not a usable table; the built-in table is used", path);
        return finish(TableStatus::Broken, builtIn());
    }
    return finish(TableStatus::Loaded, std::move(*table));
}

// A parse for loadTableFile from a JSON reader: const eng::Json& -> std::optional<T>.
template <typename T, typename FromJson> auto jsonTable(FromJson fromJson) {
    return [fromJson](const std::string& text) -> std::optional<T> {
        std::string error;
        const std::optional<eng::Json> doc = eng::parseJson(text, &error);
        if (!doc) {
            eng::log::warn("Table text is not valid JSON: {}", error);
            return std::nullopt;
        }
        return fromJson(*doc);
    };
}

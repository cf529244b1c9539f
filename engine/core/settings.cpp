/*
 * Keeps two maps keyed by setting name, defaults and overrides, and answers a lookup from the
 * overrides first. Types are checked from both sides, so a file may be loaded before or after a
 * default is registered: loadText tests a value against a default it finds, and setDefault tests
 * the override again when the default comes later. The typed getters read through find and return
 * the caller's fallback on a type mismatch. Values pass through redacted before they are logged or
 * dumped.
 */
#include "engine/core/settings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

#include "engine/core/log.h"

namespace eng {
namespace {

// Whether a value may stand in for a default: same JSON type, except that a whole number
// serves where a fractional default is, and a null default accepts anything.
bool compatible(const Json& def, const Json& v) {
    if (def.is_null()) return true;
    if (def.is_number_float()) return v.is_number();
    // Signed and unsigned whole numbers are different JSON types: a default made from the int 5 is
    // signed, while a 5 parsed from a file is unsigned. Comparing type() alone would reject it. A
    // parsed 5.5 or 5.0 is fractional and does not pass.
    if (def.is_number()) return v.is_number_integer() || v.is_number_unsigned();
    // For lists and objects only the outer type counts; their members are not compared.
    return def.type() == v.type();
}

const char* typeName(const Json& v) {
    // Fractional numbers are tested first because is_number() is true for them as well.
    if (v.is_number_float()) return "a number";
    if (v.is_number()) return "a whole number";
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "true or false";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return "null";
}

// A value as it may be shown: secret keys hidden, also inside objects, and addresses
// without their queries.
Json redacted(const std::string& key, const Json& v) {
    // The key is tested before the value is looked at, so a secret key hides a whole object or
    // list, not just a string.
    if (Settings::isSecret(key)) return "<hidden>";
    if (v.is_string() && v.get_ref<const std::string&>().find("://") != std::string::npos)
        return std::string(log::urlForLog(v.get_ref<const std::string&>()));
    if (v.is_object()) {
        Json out = Json::object();
        for (const auto& [k, member] : v.items())
            out[k] = redacted(k, member);
        return out;
    }
    if (v.is_array()) {
        Json out = Json::array();
        // List items have no names of their own, so they are redacted under the key of the list.
        for (const Json& item : v)
            out.push_back(redacted(key, item));
        return out;
    }
    return v;
}

} // namespace

Settings& Settings::global() {
    static Settings s;
    return s;
}

bool Settings::isSecret(std::string_view key) {
    std::string lower(key);
    // tolower needs a value in the unsigned char range; a negative char from a non-ASCII key would
    // be undefined behaviour.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    static constexpr std::string_view kMarks[] = {"key",    "secret",     "token",   "password",
                                                  "passwd", "credential", "private", "auth"};
    // A mark counts anywhere in the name, so "sdkKey" is hidden, and so is "authorName" because it
    // contains "auth".
    return std::any_of(std::begin(kMarks), std::end(kMarks),
                       [&](std::string_view m) { return lower.find(m) != std::string::npos; });
}

bool Settings::acceptsOverride(const std::string& key, const Json& value, const std::string& source) const {
    const auto def = defaults_.find(key);
    // A key without a default is accepted for now; setDefault checks it once its type is known.
    if (def == defaults_.end() || compatible(def->second, value)) return true;
    log::warn("settings: {}: '{}' should be {} but is {}; keeping the default", source, key,
              typeName(def->second), typeName(value));
    return false;
}

void Settings::setDefault(const std::string& key, Json value) {
    const auto over = overrides_.find(key);
    if (over != overrides_.end() && !compatible(value, over->second)) {
        log::warn("settings: '{}' should be {} but the settings file gives {}; keeping the default", key,
                  typeName(value), typeName(over->second));
        // Erased only after the warning, which still reads the value through this iterator.
        overrides_.erase(over);
    }
    defaults_[key] = std::move(value);
}

bool Settings::loadFile(const std::string& path, bool required) {
    std::string why;
    const auto text = readFile(path, &why);
    if (!text) {
        // Only a settings file that is simply not there is quietly fine.
        std::error_code ec;
        // symlink_status does not follow links, so a link to a missing target counts as present
        // and is reported. The error_code overload keeps a failed check from throwing; its type is
        // then not not_found, so that case is reported too.
        if (required ||
            std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found)
            log::warn("settings: cannot read {}: {}; using the built-in settings", path, why);
        return false;
    }
    return loadText(*text, path);
}

bool Settings::loadText(std::string_view text, const std::string& source) {
    JsonProblem problem;
    std::optional<Json> read = parseJson(text, problem);
    if (!read) {
        // Only the position: the parser's own message quotes the text, which may hold a key.
        if (problem.tooDeep)
            log::warn("settings: {} is {}; ignoring the whole file", source, problem.message);
        else
            log::warn("settings: {} is not valid JSON (error at byte {}); ignoring the whole file", source,
                      problem.byte);
        return false;
    }
    Json parsed = std::move(*read);
    if (!parsed.is_object()) {
        log::warn("settings: {} holds {}, not an object of settings; ignoring the whole file", source,
                  typeName(parsed));
        return false;
    }
    std::map<std::string, Json> accepted;
    for (auto& [key, value] : parsed.items()) {
        if (acceptsOverride(key, value, source)) accepted[key] = std::move(value);
    }
    // The new set replaces the old one as a whole: a key that only an earlier load gave falls back
    // to its default. Nothing was changed before this point, which is why the failure returns
    // above leave the earlier overrides intact.
    overrides_ = std::move(accepted);
    std::string names;
    for (const auto& [key, value] : overrides_) {
        names += names.empty() ? "" : ", ";
        // With the replace handler, invalid UTF-8 in a value is substituted; the default handler
        // would throw. The cut at 80 bytes comes after redaction and keeps the log line short.
        names += key + " = " +
                 redacted(key, value).dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 80);
    }
    log::info("settings: {} overrides from {}{}{}", overrides_.size(), source, names.empty() ? "" : ": ",
              names);
    return true;
}

// The pointer leads into one of the maps. It stays usable until that key is erased or the
// overrides are cleared or reloaded, so it should not be kept across those calls.
const Json* Settings::find(const std::string& key) const {
    if (const auto o = overrides_.find(key); o != overrides_.end()) return &o->second;
    if (const auto d = defaults_.find(key); d != defaults_.end()) return &d->second;
    return nullptr;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    const Json* v = find(key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

int Settings::getInt(const std::string& key, int fallback) const {
    const Json* v = find(key);
    if (!v) return fallback;
    // Tested first because is_number_integer() is also true for unsigned values, and reading
    // 18446744073709551615 as int64_t would give -1, which passes the range check. Here 3000000000
    // exceeds 2147483647 and gives the fallback instead of wrapping.
    if (v->is_number_unsigned()) {
        const auto u = v->get<uint64_t>();
        return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : fallback;
    }
    if (v->is_number_integer()) {
        const auto i = v->get<int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()
                   ? static_cast<int>(i)
                   : fallback;
    }
    return fallback;
}

float Settings::getFloat(const std::string& key, float fallback) const {
    const Json* v = find(key);
    // Whole numbers count too, so an override of 2 for a default of 0.5 reads as 2.0.
    return v && v->is_number() ? v->get<float>() : fallback;
}

bool Settings::getBool(const std::string& key, bool fallback) const {
    const Json* v = find(key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

Json Settings::dumpRedacted() const {
    Json out = Json::object();
    std::map<std::string, const Json*> merged;
    for (const auto& [key, value] : defaults_)
        merged[key] = &value;
    // Entered after the defaults so that an override replaces the pointer to the default of the
    // same key.
    for (const auto& [key, value] : overrides_)
        merged[key] = &value;
    for (const auto& [key, value] : merged)
        out[key] = redacted(key, *value);
    return out;
}

} // namespace eng

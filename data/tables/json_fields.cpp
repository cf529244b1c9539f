/*
 * Reads typed values out of JSON objects without throwing away what is usable. Each field overload
 * looks its key up with find, leaves the target alone when the key is missing, and reports a value
 * of the wrong type through wrongType and fault. The faulty flag gathers these reports over the
 * whole object, so a chain of calls can be judged once at its end. Whole numbers, also those
 * inside arrays and enums, go through jsonToInt32.
 */
#include "data/tables/json_fields.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"

bool jsonToInt32(const eng::Json& value, int32_t& out) {
    constexpr auto lo = std::numeric_limits<int32_t>::min();
    constexpr auto hi = std::numeric_limits<int32_t>::max();
    // Unsigned numbers are compared as uint64 before the signed case: read as int64,
    // 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    if (value.is_number_integer()) {
        const auto i = value.get<int64_t>();
        if (i < lo || i > hi) return false;
        out = static_cast<int32_t>(i);
        return true;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // All tests come before the cast, as casting a double outside the int32 range is
        // undefined. 5.0 gives 5; 5.5, NaN and 3000000000.0 are refused.
        if (!std::isfinite(d) || d != std::trunc(d) || d < lo || d > hi) return false;
        out = static_cast<int32_t>(d);
        return true;
    }
    return false;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes out only after each digit pair has parsed, so a failed call leaves the old colour.
// "#FF8000" gives 255, 128 and 0, stored as 1.0, about 0.502 and 0.0; the '#' may be absent.
bool parseHexColor(std::string_view text, eng::Color& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Alpha starts at 1, so the six-digit form is opaque.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        const int h = hexDigit(text[2 * i]), l = hexDigit(text[2 * i + 1]);
        if (h < 0 || l < 0) return false;
        channels[i] = static_cast<float>(h * 16 + l) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace

eng::Json colorToJson(const eng::Color& c) {
    return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}};
}

// The reader keeps a reference to the object, not a copy, so the JSON must outlive it. A value
// that is not an object is logged once here; after that find gives null for each key and the
// fields keep their defaults quietly.
FieldReader::FieldReader(const eng::Json& object, std::string context)
    : object_(object), context_(std::move(context)) {
    if (!object_.is_object()) fault("is not a JSON object");
}

void FieldReader::fault(std::string_view what) {
    faulty_ = true;
    eng::log::warn("{}: {}", context_, what);
}

const eng::Json* FieldReader::find(const char* key) const {
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

void FieldReader::wrongType(const char* key, const char* expected) {
    fault(fmt::format("field \"{}\" is not {}; its default is used", key, expected));
}

FieldReader& FieldReader::field(const char* key, int32_t& out) {
    if (const eng::Json* v = find(key)) {
        int32_t i = 0;
        if (jsonToInt32(*v, i))
            out = i;
        else
            wrongType(key, "a 32-bit integer");
    }
    return *this;
}

FieldReader& FieldReader::field(const char* key, bool& out) {
    if (const eng::Json* v = find(key)) {
        if (v->is_boolean())
            out = v->get<bool>();
        else
            wrongType(key, "true or false");
    }
    return *this;
}

FieldReader& FieldReader::field(const char* key, float& out) {
    if (const eng::Json* v = find(key)) {
        // The finite test keeps infinity and NaN, which a document built in memory can hold, out
        // of the tables.
        if (v->is_number() && std::isfinite(v->get<double>()))
            out = v->get<float>();
        else
            wrongType(key, "a number");
    }
    return *this;
}

FieldReader& FieldReader::field(const char* key, std::string& out) {
    if (const eng::Json* v = find(key)) {
        if (v->is_string())
            out = v->get<std::string>();
        else
            wrongType(key, "a string");
    }
    return *this;
}

FieldReader& FieldReader::field(const char* key, eng::Color& out) {
    const eng::Json* v = find(key);
    if (!v) return *this;
    if (v->is_string()) {
        if (!parseHexColor(v->get<std::string>(), out)) wrongType(key, "a colour");
        return *this;
    }
    if (!v->is_object()) {
        wrongType(key, "a colour");
        return *this;
    }
    // The object form is all or nothing: channels go into a local colour, and one bad channel
    // discards the rest. A missing channel takes the default of eng::Color, not the value already
    // in out.
    eng::Color c;
    FieldReader channels(*v, fmt::format("{} colour \"{}\"", context_, key));
    channels.field("r", c.r).field("g", c.g).field("b", c.b).field("a", c.a);
    // The nested reader has logged the channel, so only the flag is passed up; calling fault would
    // log it twice.
    if (channels.faulty())
        faulty_ = true;
    else
        out = c;
    return *this;
}

template <typename E, typename Parse>
static void readEnum(FieldReader& reader, const eng::Json* v, const char* key, E& out, Parse parse) {
    if (!v) return;
    int32_t i = 0;
    if (jsonToInt32(*v, i)) {
        // Numbers outside the enumeration are kept: a newer table or record may hold them.
        out = static_cast<E>(i);
        return;
    }
    // An unknown name and a value of another type, such as true, both fall through to the fault
    // below.
    if (v->is_string()) {
        if (auto e = parse(v->get<std::string>())) {
            out = *e;
            return;
        }
    }
    reader.fault(fmt::format("field \"{}\" is not a known member number or name; its default is used", key));
}

FieldReader& FieldReader::field(const char* key, ModeName& out) {
    readEnum(*this, find(key), key, out, ParseModeName);
    return *this;
}

FieldReader& FieldReader::field(const char* key, UnlockType& out) {
    readEnum(*this, find(key), key, out, ParseUnlockType);
    return *this;
}

// Null can mean a missing key or a wrong type; only the second sets the faulty flag, which is how
// a caller tells them apart.
const eng::Json* FieldReader::array(const char* key) {
    const eng::Json* v = find(key);
    if (v && !v->is_array()) {
        wrongType(key, "an array");
        return nullptr;
    }
    return v;
}

// Arrays keep their good elements: one bad entry must not cost the others.
FieldReader& FieldReader::field(const char* key, std::vector<int32_t>& out) {
    const eng::Json* a = array(key);
    if (!a) return *this;
    // Cleared only once an array is known to be there: a missing key keeps the defaults, while an
    // empty array empties the list.
    out.clear();
    bool bad = false;
    for (const eng::Json& e : *a) {
        int32_t i = 0;
        if (jsonToInt32(e, i))
            out.push_back(i);
        else
            bad = true;
    }
    // Bad entries share one log line. [1, "x", 3] gives 1 and 3, so later entries move up.
    if (bad)
        fault(fmt::format("field \"{}\" has entries that are not 32-bit integers; they are dropped", key));
    return *this;
}

FieldReader& FieldReader::field(const char* key, std::vector<std::string>& out) {
    const eng::Json* a = array(key);
    if (!a) return *this;
    out.clear();
    bool bad = false;
    for (const eng::Json& e : *a) {
        if (e.is_string())
            out.push_back(e.get<std::string>());
        else
            bad = true;
    }
    if (bad) fault(fmt::format("field \"{}\" has entries that are not strings; they are dropped", key));
    return *this;
}

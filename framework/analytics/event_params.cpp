/*
 * Keeps an event's typed parameters as a flat list of unique names and converts them to text or
 * JSON. Both constructors and Merge add entries through Set, which scans the list for the name
 * first, so a lookup costs time in proportion to the entry count. The digits of a floating-point
 * value come from floatText, both in ParamText and as the starting point of ToJson.
 */
#include "framework/analytics/event_params.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Orvane::Analytics {
namespace {

// The plain to_chars overload writes the fewest digits that read back as the same F, so 0.1f gives
// "0.1". NaN and the infinities leave earlier under fixed names, and the digits of a finite float
// or double fit well within 64 characters.
template <typename F> std::string floatText(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// JSON has no number for NaN or infinity, so those go out as the strings from floatText.
template <typename F> eng::Json floatJson(F v) {
    if (!std::isfinite(v)) return floatText(v);
    // The shortest digits of the value, so a float does not show its binary tail.
    double d = 0;
    // Widening 0.1f directly would give 0.10000000149011612; writing it as "0.1" and reading that
    // as a double gives 0.1.
    const std::string text = floatText(v);
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

} // namespace

std::string ParamText(const ParamValue& value) {
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return floatText(v); }
        std::string operator()(double v) const { return floatText(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
    };
    return std::visit(Visitor{}, value);
}

EventParams::EventParams(std::initializer_list<Entry> entries) {
    entries_.reserve(entries.size());
    for (const Entry& e : entries)
        Set(e.first, e.second);
}

// A value that is not an object leaves the set empty. A null member is kept as the text "null".
EventParams::EventParams(const eng::Json& object) {
    if (!object.is_object()) return;
    entries_.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        const eng::Json& v = it.value();
        if (v.is_string())
            Set(it.key(), v.get<std::string>());
        else if (v.is_boolean())
            Set(it.key(), v.get<bool>());
        else if (v.is_number_unsigned()) {
            // Large unsigned values need their own range checks: 3000000000 is above 2147483647
            // and becomes an int64_t, while a value above the int64_t maximum becomes a double,
            // which may round it.
            const uint64_t u = v.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                Set(it.key(), static_cast<int32_t>(u));
            else if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                Set(it.key(), static_cast<int64_t>(u));
            else
                Set(it.key(), static_cast<double>(u));
        } else if (v.is_number_integer()) {
            const int64_t i = v.get<int64_t>();
            if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                Set(it.key(), static_cast<int32_t>(i));
            else
                Set(it.key(), i);
        } else if (v.is_number_float())
            Set(it.key(), v.get<double>());
        else
            Set(it.key(), v.dump());
    }
}

// The whole variant is replaced, so a key can change its type. Appending can reallocate the list,
// which invalidates pointers obtained from Find.
void EventParams::Set(std::string key, ParamValue value) {
    for (Entry& e : entries_)
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    entries_.emplace_back(std::move(key), std::move(value));
}

const ParamValue* EventParams::Find(std::string_view key) const {
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

void EventParams::Merge(const EventParams& over) {
    for (const Entry& e : over.entries_)
        Set(e.first, e.second);
}

// The JSON does not record the C++ type: read back through the JSON constructor, an int64_t 3
// returns as an int32_t and a finite float as a double.
eng::Json EventParams::ToJson() const {
    eng::Json out = eng::Json::object();
    for (const auto& [key, value] : entries_) {
        struct Visitor {
            eng::Json operator()(const std::string& s) const { return s; }
            eng::Json operator()(int32_t v) const { return v; }
            eng::Json operator()(int64_t v) const { return v; }
            eng::Json operator()(float v) const { return floatJson(v); }
            eng::Json operator()(double v) const { return floatJson(v); }
            eng::Json operator()(bool v) const { return v; }
        };
        out[key] = std::visit(Visitor{}, value);
    }
    return out;
}

} // namespace Orvane::Analytics

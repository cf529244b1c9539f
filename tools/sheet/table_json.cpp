/*
 * Writes JSON as text by a recursive walk that chooses the layout from nesting depth, and
 * separately shortens numbers in place. The two steps are independent: FormatTableJson prints
 * numbers as it finds them, so a caller that wants short floats runs TidyFloats on the document
 * first.
 */
#include "tools/sheet/table_json.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

namespace {

// Rows sit at depth 2 (document, list, row); scalar containers inside them fit one line.
constexpr int kInlineDepth = 3;

// True for an empty container too, but write has already dealt with those before it asks.
bool allScalar(const eng::Json& container) {
    return std::all_of(container.begin(), container.end(),
                       [](const eng::Json& v) { return v.is_primitive(); });
}

// Appends value at the current position without indenting it; the caller has already written the
// line break and indent. depth is that of value itself, 0 for the document.
void write(const eng::Json& value, int depth, std::string& out) {
    if (value.is_primitive()) {
        out += value.dump();
        return;
    }
    const bool object = value.is_object();
    const char open = object ? '{' : '[', close = object ? '}' : ']';
    if (value.empty()) {
        out += open;
        out += close;
        return;
    }
    // A list of three numbers in a row's field is at depth 3 and becomes [1, 2, 3]; the same list
    // at depth 2 takes one line per number.
    const bool inlined = depth >= kInlineDepth && allScalar(value);
    const std::string inner(static_cast<size_t>(2 * (depth + 1)), ' ');
    out += open;
    bool first = true;
    auto item = [&](const std::string* key, const eng::Json& v) {
        if (!first) out += inlined ? ", " : ",";
        first = false;
        if (!inlined) {
            out += '\n';
            out += inner;
        }
        // The key goes through Json so that quotes and control characters in it are escaped.
        if (key) out += eng::Json(*key).dump() + ": ";
        write(v, depth + 1, out);
    };
    if (object) {
        for (auto it = value.begin(); it != value.end(); ++it)
            item(&it.key(), it.value());
    } else {
        for (const eng::Json& v : value)
            item(nullptr, v);
    }
    if (!inlined) {
        out += '\n';
        out.append(static_cast<size_t>(2 * depth), ' ');
    }
    out += close;
}

} // namespace

std::string FormatTableJson(const eng::Json& doc) {
    std::string out;
    write(doc, 0, out);
    out += '\n';
    return out;
}

void TidyFloats(eng::Json& json) {
    if (json.is_number_float()) {
        const double d = json.get<double>();
        const auto f = static_cast<float>(d);
        // A double with more precision than a float holds, or a NaN, is left as it is. That also
        // makes a second pass harmless: the double 5.6 is no exact float.
        if (static_cast<double>(f) != d) return;
        const std::string text = fmt::format("{}", f);
        double shortest = d;
        std::from_chars(text.data(), text.data() + text.size(), shortest);
        json = shortest;
        return;
    }
    if (json.is_structured())
        for (eng::Json& child : json)
            TidyFloats(child);
}

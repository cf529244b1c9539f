#pragma once
// An analytics event's parameters: names with typed values (text, 32- and 64-bit whole
// numbers, single and double floats, booleans), in the order they were added. Each sink
// converts the values its own way; ParamText gives the text form they share (shortest
// round-trip digits, "." as decimal point, whatever the locale).
//
//   tracking->TrackEvent("PLAY", {{"mode", "RedLightGreenLight"}, {"stage", 3}});
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/json.h"

namespace Orvane::Analytics {

using ParamValue = std::variant<std::string, int32_t, int64_t, float, double, bool>;

std::string ParamText(const ParamValue& value);

class EventParams {
  public:
    using Entry = std::pair<std::string, ParamValue>;

    EventParams() = default;
    EventParams(std::initializer_list<Entry> entries);
    // A JSON object's members: whole numbers as 32-bit (64-bit when larger), other numbers
    // as doubles, strings and booleans as they are, anything else as its JSON text.
    EventParams(const eng::Json& object); // NOLINT: callers pass their JSON maps as they are

    // A key already present takes the new value in its place; a new key goes last.
    void Set(std::string key, ParamValue value);
    const ParamValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // Every entry of over, set over these.
    void Merge(const EventParams& over);

    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    void reserve(size_t n) { entries_.reserve(n); }

    // Strings and booleans as JSON strings and booleans, numbers as numbers (a float by
    // its shortest digits, so 0.1f shows as 0.1).
    eng::Json ToJson() const;

  private:
    std::vector<Entry> entries_;
};

} // namespace Orvane::Analytics

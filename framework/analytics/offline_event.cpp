/*
 * Turns tracked events into a bounded queue that can be stored as JSON text and read back.
 * CreateEvent splits the parameters into three parallel lists linked by index (names, types, value
 * texts), and GetParams joins them again, parsing each text by its type. AddEvent trims the queue
 * before it appends, and ToJsonText writes it out. FromJsonText checks each stored event on its
 * own, so one broken item does not cost the others.
 */
#include "framework/analytics/offline_event.h"

#include <charconv>

#include "engine/core/log.h"

namespace Orvane::Analytics {
namespace {

using eValueType = OfflineEvent::eValueType;

eValueType typeOf(const ParamValue& v) {
    struct Visitor {
        eValueType operator()(const std::string&) const { return eValueType::STRING; }
        eValueType operator()(int32_t) const { return eValueType::INT; }
        eValueType operator()(int64_t) const { return eValueType::LONG; }
        eValueType operator()(float) const { return eValueType::FLOAT; }
        eValueType operator()(double) const { return eValueType::DOUBLE; }
        // The stored form has no boolean type, so a boolean is recorded as STRING and replays as
        // the text "true" or "false".
        eValueType operator()(bool) const { return eValueType::STRING; }
    };
    return std::visit(Visitor{}, v);
}

// The whole text as a T, or nothing.
template <typename T> std::optional<T> parseAll(const std::string& text) {
    T v{};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars does not accept a leading plus sign, so it is stepped over first.
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, v);
    // Requiring end to reach last refuses trailing characters: "12abc" as an int32_t stops after
    // "12" and yields nothing. A number outside T's range is refused through ec.
    if (text.empty() || ec != std::errc() || end != last) return std::nullopt;
    return v;
}

// When the parse fails the text itself is returned, so GetParams still hands on the parameter,
// only as a string.
template <typename T> ParamValue parsedOrText(const std::string& text) {
    if (std::optional<T> v = parseAll<T>(text)) return *v;
    return text;
}

ParamValue parse(eValueType type, const std::string& text) {
    switch (type) {
    case eValueType::FLOAT:
        return parsedOrText<float>(text);
    case eValueType::DOUBLE:
    // typeOf does not produce DECIMAL, but a stored 3 is accepted by FromJson and is read here as
    // a double.
    case eValueType::DECIMAL:
        return parsedOrText<double>(text);
    case eValueType::INT:
        return parsedOrText<int32_t>(text);
    case eValueType::LONG:
        return parsedOrText<int64_t>(text);
    case eValueType::STRING:
        break;
    }
    return text;
}

// On failure, out keeps the entries read before the one that is not a string. FromJsonText then
// drops the whole event, so the partial list is not used.
bool stringArray(const eng::Json& j, std::vector<std::string>& out) {
    if (!j.is_array()) return false;
    for (const auto& e : j) {
        if (!e.is_string()) return false;
        out.push_back(e.get<std::string>());
    }
    return true;
}

} // namespace

OfflineEvent OfflineEvent::CreateEvent(bool isNormalEvent, const std::string& eventName,
                                       const EventParams* parameters) {
    OfflineEvent e;
    e.normal = isNormalEvent;
    e.eName = eventName;
    if (!parameters || parameters->empty()) return e;
    // One push to each list per parameter keeps an index pointing at a name, its text and its type
    // together.
    for (const auto& [name, value] : *parameters) {
        e.pName.push_back(name);
        e.values.push_back(ParamText(value));
        e.types.push_back(typeOf(value));
    }
    return e;
}

EventParams OfflineEvent::GetParams() const {
    EventParams out;
    out.reserve(pName.size());
    // The lists are public and could differ in length, so the loop stops at the shortest. A name
    // that occurs twice ends up once with its last value, because Set replaces.
    for (size_t i = 0; i < pName.size() && i < values.size() && i < types.size(); ++i)
        out.Set(pName[i], parse(types[i], values[i]));
    return out;
}

eng::Json OfflineEvent::ToJson() const {
    eng::Json j = {{"normal", normal}, {"eName", eName}};
    // FromJson reads a missing pName as an event without parameters, so all three arrays can be
    // left out together.
    if (pName.empty()) return j;
    j["pName"] = pName;
    eng::Json t = eng::Json::array();
    for (eValueType type : types)
        t.push_back(static_cast<int>(type));
    j["types"] = std::move(t);
    j["values"] = values;
    return j;
}

// out is reset first and may be partly filled when the result is false, so use it only after true.
// The failing returns assign the reason and then yield false through the comma operator.
bool OfflineEvent::FromJson(const eng::Json& j, OfflineEvent& out, std::string& why) {
    out = {};
    if (!j.is_object()) return why = "not an object", false;
    if (!j.contains("eName") || !j["eName"].is_string() || j["eName"].get<std::string>().empty())
        return why = "no event name", false;
    out.eName = j["eName"].get<std::string>();
    // Without this member the event keeps the default from the reset above, an ordinary one.
    if (j.contains("normal")) {
        if (!j["normal"].is_boolean()) return why = "'normal' is not a boolean", false;
        out.normal = j["normal"].get<bool>();
    }
    const bool hasNames = j.contains("pName") && !j["pName"].is_null();
    // With pName missing or null, types and values are not looked at, even if they are present.
    if (!hasNames) return true;
    if (!stringArray(j["pName"], out.pName)) return why = "'pName' is not a list of texts", false;
    if (!j.contains("values") || !stringArray(j["values"], out.values))
        return why = "'values' is not a list of texts", false;
    if (!j.contains("types") || !j["types"].is_array()) return why = "'types' is not a list", false;
    for (const auto& t : j["types"]) {
        if (!t.is_number_integer()) return why = "a type is not a number", false;
        const int64_t n = t.get<int64_t>();
        // Only 0 to 5 have an enumerator. Another number, such as 9, becomes STRING, so the value
        // still replays as text.
        out.types.push_back(n >= 0 && n <= 5 ? static_cast<eValueType>(n) : eValueType::STRING);
    }
    // GetParams pairs the lists by index, so unequal lengths would attach values to the wrong
    // names or lose some.
    if (out.pName.size() != out.values.size() || out.pName.size() != out.types.size())
        return why = "its parameter lists differ in length", false;
    return true;
}

void OfflineEventHandler::AddEvent(bool normal, const std::string& eName, const EventParams* dic) {
    // Makes room before appending: with 50 events queued, 50 - 50 + 1 = 1 is removed, and the
    // append brings the count back to 50.
    if (events.size() >= MAX_EVENT)
        events.erase(events.begin(), events.begin() + static_cast<long>(events.size() - MAX_EVENT + 1));
    events.push_back(OfflineEvent::CreateEvent(normal, eName, dic));
}

std::string OfflineEventHandler::ToJsonText() const {
    eng::Json list = eng::Json::array();
    for (const OfflineEvent& e : events)
        list.push_back(e.ToJson());
    return eng::Json{{"events", std::move(list)}}.dump();
}

OfflineEventHandler OfflineEventHandler::FromJsonText(std::string_view text) {
    OfflineEventHandler h;
    if (text.empty()) return h;
    std::string error;
    const std::optional<eng::Json> j = eng::parseJson(text, &error);
    if (!j || !j->is_object() || !j->contains("events") || !(*j)["events"].is_array()) {
        eng::log::warn("The stored offline events are not a queue ({}); starting with an empty queue",
                       error.empty() ? "no event list" : error);
        return h;
    }
    for (const auto& item : (*j)["events"]) {
        OfflineEvent e;
        std::string why;
        if (OfflineEvent::FromJson(item, e, why))
            h.events.push_back(std::move(e));
        else
            eng::log::warn("A stored offline event is skipped: {}", why);
    }
    // Nothing is appended afterwards, so there is no extra 1 as in AddEvent: 53 stored events lose
    // the first 3.
    if (h.events.size() > MAX_EVENT)
        h.events.erase(h.events.begin(), h.events.begin() + static_cast<long>(h.events.size() - MAX_EVENT));
    return h;
}

} // namespace Orvane::Analytics

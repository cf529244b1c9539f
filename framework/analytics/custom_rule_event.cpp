/*
 * Turns a JSON array of rules into matchers that translate one analytics event into another event
 * name. ParseRules reads the members as text, and Build checks them and chooses how much of an
 * event has to match: its name, a parameter's presence, or that parameter's value. ProcessEvent
 * then gives the output name, or an empty string for no match. It does not compare the event's own
 * name, so the caller must take the rules from the map entry for that event.
 */
#include "framework/analytics/custom_rule_event.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"

namespace Orvane::Analytics {
namespace {

using eCompareType = CustomRuleEvent::eCompareType;

eCompareType compareTypeOf(const std::string& method) {
    if (method == "=") return eCompareType::Equal;
    if (method == ">") return eCompareType::More;
    if (method == "<") return eCompareType::Less;
    if (method == ">=") return eCompareType::Equal_More;
    if (method == "<=") return eCompareType::Equal_Less;
    // These two are ranges: "><" means between two bounds and "<>" means beyond them, not "not
    // equal".
    if (method == "><") return eCompareType::Inside;
    if (method == "<>") return eCompareType::Outside;
    return eCompareType::None;
}

// The whole text must be one 32-bit integer. " +12 " gives 12, while "12.5", "12a", an empty text
// and 3000000000 give nothing. The plus sign is removed by hand because from_chars does not accept
// one.
std::optional<int32_t> parseInt(std::string_view t) {
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// Empty pieces are kept: "5;;7" gives "5", "" and "7", and an empty text gives one empty piece. A
// numeric rule with a stray separator therefore fails in Build.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// Lets a rule give its values as JSON strings or as plain JSON: 10 and "10" both become the text
// 10. A missing or null member counts as empty.
std::string member(const eng::Json& rule, const char* key) {
    if (!rule.contains(key)) return "";
    const eng::Json& v = rule[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

} // namespace

bool CustomRuleEvent::Build() {
    // Reset first, so a rule that fails any check below matches nothing, and a rule built again
    // keeps no old values.
    procedure_ = Procedure::None;
    intValueList.clear();
    stringValueList.clear();
    if (eventName.empty() || appsflyerEventName.empty()) return false;
    // Fewer filled members make a wider rule. Without a parameter name the event alone is enough,
    // and without a value the parameter only has to be present; the comparison method is not
    // looked at in either case.
    if (paramName.empty()) {
        procedure_ = Procedure::NameOnly;
        return true;
    }
    if (paramValue.empty()) {
        procedure_ = Procedure::NameAndParameter;
        return true;
    }
    compareType = compareTypeOf(comparisonMethod);
    if (compareType == eCompareType::None) return false;
    stringValueList = split(paramValue, ';');
    if (stringValueList.empty()) return false;
    // Equality stays a comparison of texts, so a rule value of "5" does not match "05". The other
    // comparisons need every listed value to be an integer, or the rule is refused.
    if (compareType != eCompareType::Equal) {
        for (const std::string& s : stringValueList) {
            const std::optional<int32_t> v = parseInt(s);
            if (!v) return false;
            intValueList.push_back(*v);
        }
        if (compareType == eCompareType::Inside || compareType == eCompareType::Outside) {
            if (intValueList.size() != 2) return false;
            // Bounds may be written in either order: "20;10" is stored as 10 and 20, which the
            // range checks in matchesValue rely on.
            if (intValueList[0] > intValueList[1]) std::swap(intValueList[0], intValueList[1]);
        }
    }
    procedure_ = Procedure::NameParameterValue;
    return true;
}

bool CustomRuleEvent::matchesValue(const ParamValue& value) const {
    const std::string text = ParamText(value);
    if (compareType == eCompareType::Equal)
        return std::find(stringValueList.begin(), stringValueList.end(), text) != stringValueList.end();
    if (intValueList.empty()) return false;
    const std::optional<int32_t> parsed = parseInt(text);
    if (!parsed) return false;
    const int32_t v = *parsed;
    // One listed value is enough for a match. With ">" and "10;20", a value of 15 matches because
    // it is above 10.
    auto any = [&](auto pred) { return std::any_of(intValueList.begin(), intValueList.end(), pred); };
    switch (compareType) {
    case eCompareType::More:
        return any([v](int32_t x) { return v > x; });
    case eCompareType::Less:
        return any([v](int32_t x) { return v < x; });
    case eCompareType::Equal_More:
        return any([v](int32_t x) { return v >= x; });
    case eCompareType::Equal_Less:
        return any([v](int32_t x) { return v <= x; });
    case eCompareType::Inside:
        // Both ranges leave out their bounds. With 10 and 20, 11 to 19 is inside, 9 or 21 is
        // outside, and 10 or 20 is neither.
        return intValueList.size() == 2 && intValueList[0] < v && v < intValueList[1];
    case eCompareType::Outside:
        return intValueList.size() == 2 && (v < intValueList[0] || v > intValueList[1]);
    case eCompareType::None:
    case eCompareType::Equal:
        break;
    }
    return false;
}

// Null parameters can satisfy only a name rule. An empty result clearly means no match, since
// Build refuses a rule with an empty output name.
std::string CustomRuleEvent::ProcessEvent(const EventParams* parameters) const {
    switch (procedure_) {
    case Procedure::NameOnly:
        return appsflyerEventName;
    case Procedure::NameAndParameter:
        return parameters && parameters->Contains(paramName) ? appsflyerEventName : std::string();
    case Procedure::NameParameterValue: {
        const ParamValue* value = parameters ? parameters->Find(paramName) : nullptr;
        return value && matchesValue(*value) ? appsflyerEventName : std::string();
    }
    case Procedure::None:
        break;
    }
    return {};
}

std::map<std::string, std::vector<CustomRuleEvent>> CustomRuleEvent::ParseRules(const std::string& text) {
    std::map<std::string, std::vector<CustomRuleEvent>> rules;
    if (text.empty()) return rules;
    std::string error;
    const std::optional<eng::Json> parsed = eng::parseJson(text, &error);
    // Text that does not parse and JSON of another kind both give an empty map, with a warning
    // instead of a failure.
    if (!parsed || !parsed->is_array()) {
        eng::log::warn("The custom event rules are not a JSON array ({}); no rules apply",
                       error.empty() ? "other JSON" : error);
        return rules;
    }
    size_t index = 0;
    for (const eng::Json& item : *parsed) {
        CustomRuleEvent rule;
        if (item.is_object()) {
            rule.eventName = member(item, "eventName");
            rule.paramName = member(item, "paramName");
            rule.paramValue = member(item, "paramValue");
            rule.comparisonMethod = member(item, "comparisonMethod");
            rule.appsflyerEventName = member(item, "appsflyerEventName");
        }
        // A bad entry is skipped on its own and the rest still load, in their order within an
        // event. The index counts from 0 and includes skipped entries, so the warning points to
        // the place in the array.
        if (item.is_object() && rule.Build())
            rules[rule.eventName].push_back(std::move(rule));
        else
            eng::log::warn("Custom event rule {} is skipped: it does not build", index);
        ++index;
    }
    return rules;
}

} // namespace Orvane::Analytics

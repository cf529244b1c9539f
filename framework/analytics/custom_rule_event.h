#pragma once
// Remotely configured rules that turn an ordinary event into an extra attribution event
// when its parameters match. A rule listens to eventName and, when it matches, names
// appsflyerEventName. Without paramName it always matches; without paramValue it matches
// when the parameter is present; otherwise the parameter is compared with the ';'-separated
// values: "=" as text (exact case) with any of them, the others as 32-bit whole numbers:
// ">", "<", ">=", "<=" against any listed value, "><" strictly inside and "<>" outside
// [low; high] (two values, given in either order).
//
// The remote text is a JSON array of {"eventName","paramName","paramValue",
// "comparisonMethod","appsflyerEventName"}; a rule that does not build is skipped alone.
#include <map>
#include <string>
#include <vector>

#include "framework/analytics/event_params.h"

namespace Orvane::Analytics {

class CustomRuleEvent {
  public:
    enum class eCompareType : int {
        None = 0,
        Equal = 1,
        More = 2,
        Less = 3,
        Equal_More = 4,
        Equal_Less = 5,
        Inside = 6,
        Outside = 7
    };

    std::string eventName;
    std::string paramName;
    std::string paramValue;
    std::string comparisonMethod;
    std::string appsflyerEventName;

    eCompareType compareType = eCompareType::None;
    std::vector<int32_t> intValueList;
    std::vector<std::string> stringValueList;

    // Chooses the rule's test; false when the rule cannot be used.
    bool Build();
    // The attribution event to send for these parameters, or empty for none.
    std::string ProcessEvent(const EventParams* parameters) const;

    // Rules by the event they listen to, each list in the text's order. Empty text: no rules.
    static std::map<std::string, std::vector<CustomRuleEvent>> ParseRules(const std::string& text);

  private:
    enum class Procedure { None, NameOnly, NameAndParameter, NameParameterValue };
    bool matchesValue(const ParamValue& value) const;

    Procedure procedure_ = Procedure::None;
};

} // namespace Orvane::Analytics

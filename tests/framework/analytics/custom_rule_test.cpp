/*
 * Checks how a rule turns a tracked event into the name of a derived attribution event. A rule is
 * filled in, built, and then asked with an event's parameters; it answers with its target name
 * when it fires and with an empty string when it does not. The remote JSON text goes through the
 * same checks, and what passes is grouped by event name.
 */
#include <gtest/gtest.h>

#include "data/log_capture.h"
#include "framework/analytics/custom_rule_event.h"

using Orvane::Analytics::CustomRuleEvent;
using Orvane::Analytics::EventParams;
using Orvane::Analytics::ParamValue;

namespace {

// The rule comes back unbuilt, so the caller has to run Build() before asking it anything.
CustomRuleEvent rule(const std::string& param, const std::string& values, const std::string& method) {
    CustomRuleEvent r;
    r.eventName = "END";
    r.paramName = param;
    r.paramValue = values;
    r.comparisonMethod = method;
    r.appsflyerEventName = "af_derived";
    return r;
}

} // namespace

TEST(CustomRules, CompareTheParameterByTheMethod) {
    // With two bounds, > takes the lower and < the upper, so 15 passes both against 10;20.
    struct Case {
        const char* method;
        const char* values;
        ParamValue value;
        bool fires;
    } cases[] = {
        {">", "10;20", 15, true}, // greater than 10
        {">", "10;20", 10, false},
        {"<", "10;20", 15, true}, // less than 20
        {">=", "10", 10, true},
        {"<=", "10", 11, false},
        {"><", "20;10", 15, true}, // normalised to [10, 20], both ends excluded
        {"><", "20;10", 10, false},
        {"><", "20;10", 20, false},
        {"<>", "10;20", 9, true},
        {"<>", "10;20", 21, true},
        {"<>", "10;20", 15, false},
        {"=", "a;b", std::string("b"), true},
        {"=", "a;b", std::string("B"), false}, // exact case
        {"=", "5", 5, true},                   // by the value's text
        {">", "10", std::string("15"), true},  // a text that reads as a number
        {">", "10", std::string("many"), false},
        {">", "10", 15.0f, true}, // a whole float reads as its number
        {">", "10", 15.5, false}, // a fractional one does not
    };
    for (const Case& c : cases) {
        CustomRuleEvent r = rule("stage", c.values, c.method);
        // Stops at the first rule that does not build, since its answer below would mean nothing.
        ASSERT_TRUE(r.Build()) << c.method << " " << c.values;
        const EventParams p{{"stage", c.value}};
        // ProcessEvent sees only the parameters, so matching the event's name is left to the
        // caller.
        EXPECT_EQ(r.ProcessEvent(&p), c.fires ? "af_derived" : "")
            << c.method << " " << c.values << " " << Orvane::Analytics::ParamText(c.value);
    }
}

TEST(CustomRules, RulesThatCannotBeUsedDoNotBuild) {
    // In order: three bounds for a range, one bound for a range, an unknown method, values without
    // a method, a bound that is no number, and one beyond the 32-bit limit of 2147483647.
    struct Case {
        const char* method;
        const char* values;
    } cases[] = {{"<>", "1;2;3"}, {"><", "5"}, {"~", "1"}, {"", "1"}, {">", "1;x"}, {">", "99999999999"}};
    for (const Case& c : cases)
        EXPECT_FALSE(rule("stage", c.values, c.method).Build()) << c.method << " " << c.values;
    // Without names and values a rule builds, as the next test shows, so only the missing target
    // can refuse it here.
    CustomRuleEvent noTarget = rule("", "", "");
    noTarget.appsflyerEventName.clear();
    EXPECT_FALSE(noTarget.Build());
}

TEST(CustomRules, WithoutParameterNameTheRuleFiresAlwaysAndWithoutValuesOnPresence) {
    CustomRuleEvent always = rule("", "", "");
    ASSERT_TRUE(always.Build());
    EXPECT_EQ(always.ProcessEvent(nullptr), "af_derived");
    const EventParams other{{"x", 1}};
    EXPECT_EQ(always.ProcessEvent(&other), "af_derived");

    CustomRuleEvent present = rule("stage", "", "");
    ASSERT_TRUE(present.Build());
    EXPECT_EQ(present.ProcessEvent(&other), "");
    // The value 0 still counts as present.
    const EventParams withStage{{"stage", 0}};
    EXPECT_EQ(present.ProcessEvent(&withStage), "af_derived");
}

TEST(CustomRules, TheRemoteTextKeepsOrderPerEventAndSkipsBadRulesAlone) {
    LogCapture log;
    const auto rules = CustomRuleEvent::ParseRules(R"([
        {"eventName":"END","paramName":"stage","paramValue":"1;2;3","comparisonMethod":"<>","appsflyerEventName":"bad"},
        {"eventName":"END","paramName":"","paramValue":"","comparisonMethod":"","appsflyerEventName":"first"},
        {"eventName":"PLAY","paramName":"mode","paramValue":"","comparisonMethod":"","appsflyerEventName":"play"},
        {"eventName":"END","paramName":"result","paramValue":"win","comparisonMethod":"=","appsflyerEventName":"second"},
        "not a rule"])");
    // Counts event names, not rules: of five entries three survive, two for END and one for PLAY.
    ASSERT_EQ(rules.size(), 2u);
    ASSERT_EQ(rules.at("END").size(), 2u);
    EXPECT_EQ(rules.at("END")[0].appsflyerEventName, "first");
    EXPECT_EQ(rules.at("END")[1].appsflyerEventName, "second");
    // The number in the message is the entry's position in the array from 0, skipped entries
    // included.
    EXPECT_TRUE(log.contains("rule 0 is skipped"));
    EXPECT_TRUE(log.contains("rule 4 is skipped"));
    EXPECT_TRUE(CustomRuleEvent::ParseRules("").empty());
    // A single rule outside an array is not accepted as a list of one.
    EXPECT_TRUE(CustomRuleEvent::ParseRules("{\"eventName\":\"END\"}").empty());
}

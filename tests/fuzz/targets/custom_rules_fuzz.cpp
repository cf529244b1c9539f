// The remotely configured derived-event rules, parsed and tried on a few events.
#include "framework/analytics/custom_rule_event.h"
#include "fuzz/fuzz_target.h"

using Orvane::Analytics::CustomRuleEvent;
using Orvane::Analytics::EventParams;

QUORREL_FUZZ_TARGET(custom_rules) {
    fuzz::quietLog();
    // Samples of the parameter types a rule may meet, with edge values: 1 << 40 needs more than 32
    // bits, and the smallest int is written as a subtraction because 2147483648 does not fit an
    // int.
    static const EventParams kEvents[] = {
        {},
        {{"mode", "RedLightGreenLight"}, {"stage", 3}},
        {{"level", int64_t{1} << 40}, {"value", 2.5}, {"ok", true}, {"price", 0.99f}},
        {{"stage", -2147483647 - 1}, {"name", ""}},
    };
    const auto rules = CustomRuleEvent::ParseRules(std::string(fuzz::text(data, size)));
    for (const auto& [event, list] : rules)
        for (const CustomRuleEvent& rule : list) {
            // Rules are grouped by event name, and each must sit under its own. What ProcessEvent
            // returns is ignored; it only has to finish, even for a null event.
            FUZZ_CHECK(rule.eventName == event);
            for (const EventParams& p : kEvents)
                (void)rule.ProcessEvent(&p);
            (void)rule.ProcessEvent(nullptr);
        }
    return 0;
}

#pragma once
// Events sent before tracking is ready, kept in order until they can be delivered: at most
// 50 (the oldest go first), stored as JSON with every parameter's value as text beside its
// type, so a replay gives back the same types.
//
// Stored form: {"events":[{"normal":true,"eName":"PLAY","pName":["mode","stage"],
//               "types":[0,4],"values":["RedLightGreenLight","3"]}, ...]}
// The three arrays are absent for an event without parameters.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "framework/analytics/event_params.h"

namespace Orvane::Analytics {

class OfflineEvent {
  public:
    enum class eValueType : int { STRING = 0, FLOAT = 1, DOUBLE = 2, DECIMAL = 3, INT = 4, LONG = 5 };

    bool normal = true; // true: an ordinary event; false: a limited one
    std::string eName;
    std::vector<std::string> pName;
    std::vector<eValueType> types;
    std::vector<std::string> values;

    // No parameters (null or empty): the arrays stay empty.
    static OfflineEvent CreateEvent(bool isNormalEvent, const std::string& eventName,
                                    const EventParams* parameters);
    // Each value parsed back by its type; a value that no longer parses comes back as text.
    EventParams GetParams() const;

    eng::Json ToJson() const;
    // False (with the reason) for a member that is missing, of the wrong kind, or arrays
    // of different lengths.
    static bool FromJson(const eng::Json& json, OfflineEvent& out, std::string& why);
};

class OfflineEventHandler {
  public:
    static constexpr size_t MAX_EVENT = 50;

    std::vector<OfflineEvent> events; // oldest first

    void AddEvent(bool normal, const std::string& eName, const EventParams* dic);

    std::string ToJsonText() const;
    // Empty text: an empty queue. Text that is not a queue is logged and gives an empty
    // queue; single broken events are logged and skipped; more than MAX_EVENT keep the newest.
    static OfflineEventHandler FromJsonText(std::string_view text);
};

} // namespace Orvane::Analytics

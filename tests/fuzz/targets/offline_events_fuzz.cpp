// The offline event queue as stored: it reads back into at most MAX_EVENT events, each
// of whose parameters can be rebuilt, and it writes into text that reads the same.
#include "framework/analytics/offline_event.h"
#include "fuzz/fuzz_target.h"

using Orvane::Analytics::OfflineEventHandler;

QUORREL_FUZZ_TARGET(offline_events) {
    fuzz::quietLog();
    const OfflineEventHandler queue = OfflineEventHandler::FromJsonText(fuzz::text(data, size));
    FUZZ_CHECK(queue.events.size() <= OfflineEventHandler::MAX_EVENT);
    for (const auto& e : queue.events)
        (void)e.GetParams().ToJson().dump(-1, ' ', false, eng::Json::error_handler_t::replace);
    const std::string written = queue.ToJsonText();
    const OfflineEventHandler back = OfflineEventHandler::FromJsonText(written);
    FUZZ_CHECK(back.events.size() == queue.events.size());
    FUZZ_CHECK(back.ToJsonText() == written);
    return 0;
}

/*
 * Keeps a bounded, numbered log of calls that readers poll by sequence number.
 */
#include "framework/core/call_record.h"

namespace Orvane {

CallRecord& CallRecord::global() {
    static CallRecord r;
    return r;
}

void CallRecord::add(std::string kind, std::string name, eng::Json params) {
    calls_.push_back({next_++, std::move(kind), std::move(name), std::move(params)});
    // The 2001st call pushes out the oldest, so since(1) then starts at number 2.
    if (calls_.size() > kKeep) calls_.pop_front();
}

std::vector<RecordedCall> CallRecord::since(uint64_t seq) const {
    std::vector<RecordedCall> out;
    for (const RecordedCall& c : calls_)
        if (c.seq >= seq) out.push_back(c);
    return out;
}

void CallRecord::clear() {
    calls_.clear();
}

} // namespace Orvane

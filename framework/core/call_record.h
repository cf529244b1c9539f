#pragma once
// Every analytics event and ad call of the run, in order, each with a sequence number, for
// the driver's "events" request and for tests. The local ads and tracking stand-ins write
// here; the real services will too.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace Orvane {

struct RecordedCall {
    uint64_t seq = 0;
    std::string kind; // "analytics" or "ad"
    std::string name;
    eng::Json params;
};

class CallRecord {
  public:
    static CallRecord& global();

    void add(std::string kind, std::string name, eng::Json params = eng::Json::object());
    // Calls with seq >= since, oldest first.
    std::vector<RecordedCall> since(uint64_t seq) const;
    uint64_t nextSeq() const { return next_; }
    void clear(); // keeps numbering going, so a reader's "since" stays valid

  private:
    // Enough for a driver or test to read what one action caused; a long run keeps no more.
    static constexpr size_t kKeep = 2000;
    std::deque<RecordedCall> calls_;
    uint64_t next_ = 1;
};

} // namespace Orvane

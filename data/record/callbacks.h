#pragma once
// A multicast callback without arguments (the record's change notices). Listeners may
// add or remove listeners while it is being raised; those changes apply from the next raise.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class Callbacks {
  public:
    using Id = uint32_t; // 0 is never handed out

    Id add(std::function<void()> listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void remove(Id id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }

    void invoke() const {
        const std::vector<Entry> now = listeners_;
        for (const Entry& e : now)
            e.fn();
    }

  private:
    struct Entry {
        Id id;
        std::function<void()> fn;
    };
    std::vector<Entry> listeners_;
    Id lastId_ = 0;
};

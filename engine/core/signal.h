#pragma once
// A multicast callback list (a button's onClick, a toggle's onValueChanged). Listeners
// are bindings made at run time: a cloned component starts with none.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <typename... A> class Signal {
  public:
    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    // Returns an id for remove().
    int add(std::function<void(A...)> fn) {
        slots_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    // A long-lived signal sees listeners come and go for the whole run: a removed slot goes
    // at once, or after the invoke in progress (which must not see the list shift).
    void remove(int id) {
        for (auto& s : slots_)
            if (s.id == id) s.fn = nullptr;
        sweep();
    }
    void clear() {
        for (auto& s : slots_)
            s.fn = nullptr;
        sweep();
    }
    size_t size() const {
        size_t n = 0;
        for (const auto& s : slots_)
            n += s.fn ? 1 : 0;
        return n;
    }
    // Listeners added while invoking run from the next invoke; removed ones stop at once.
    void invoke(A... args) {
        ++depth_;
        const size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i)
            if (slots_[i].fn) {
                auto fn = slots_[i].fn; // a listener may remove itself
                fn(args...);
            }
        --depth_;
        sweep();
    }

  private:
    void sweep() {
        if (depth_ == 0) std::erase_if(slots_, [](const Slot& s) { return !s.fn; });
    }

    struct Slot {
        int id;
        std::function<void(A...)> fn;
    };
    std::vector<Slot> slots_;
    int nextId_ = 0;
    int depth_ = 0;
};

} // namespace eng

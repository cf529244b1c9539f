#pragma once
// Finding components by type without RTTI on the hot path. Every type asked for gets a
// small integer (its query id); every concrete component type gets one record that
// remembers, per query id, whether it is that type and where that part of it sits. The
// first question a record meets is answered with dynamic_cast, every later one with a
// table read: a get<Base>() still finds a derived component, and interfaces work too.
//
// Main thread only, like the scene objects themselves.
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace eng {

class ComponentType {
  public:
    // The record of a concrete component type (made on first use, kept for the run).
    static const ComponentType& of(const std::type_info& type);
    static uint32_t newQueryId();

    static constexpr int32_t kUnknown = INT32_MIN;
    static constexpr int32_t kNotA = INT32_MIN + 1;
    // Byte offset from the component to its part of the queried type, kNotA or kUnknown.
    int32_t offset(uint32_t queryId) const {
        return queryId < offsets_.size() ? offsets_[queryId] : kUnknown;
    }
    void remember(uint32_t queryId, int32_t offset) const;

  private:
    mutable std::vector<int32_t> offsets_;
};

// The query id of T, the same for every caller.
template <typename T> uint32_t componentQueryId() {
    static const uint32_t id = ComponentType::newQueryId();
    return id;
}

} // namespace eng

#include "engine/core/component_type.h"

#include <atomic>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace eng {

const ComponentType& ComponentType::of(const std::type_info& type) {
    // Kept for the whole run (never destroyed): components may still be asked about while
    // static objects are torn down at exit.
    static auto* records = new std::unordered_map<std::type_index, std::unique_ptr<ComponentType>>();
    std::unique_ptr<ComponentType>& r = (*records)[std::type_index(type)];
    if (!r) r = std::make_unique<ComponentType>();
    return *r;
}

uint32_t ComponentType::newQueryId() {
    static std::atomic<uint32_t> next{0};
    return next++;
}

void ComponentType::remember(uint32_t queryId, int32_t offset) const {
    if (queryId >= offsets_.size()) offsets_.resize(queryId + 1, kUnknown);
    offsets_[queryId] = offset;
}

} // namespace eng

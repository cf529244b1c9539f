#include "engine/nav/nav_system.h"

#include <algorithm>
#include <vector>

namespace eng {
namespace {

struct Entry {
    const Engine* engine;
    NavSystem* system;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

} // namespace

NavSystem::NavSystem(Engine& engine, const NavAgentsDef& def) : engine_(engine), agents_(mesh_, def) {
    engine_.addSystem(this);
    entries().push_back({&engine, this});
}

NavSystem::~NavSystem() {
    engine_.removeSystem(this);
    auto& list = entries();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Entry& e) { return e.system == this; }),
               list.end());
}

NavSystem* NavSystem::find(const Engine& engine) {
    const auto& list = entries();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->engine == &engine) return it->system;
    return nullptr;
}

} // namespace eng

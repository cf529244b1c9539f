/*
 * Ties a nav mesh and its agents to an engine, joining it on construction and leaving it on
 * destruction.
 */
#include "engine/nav/nav_system.h"

#include <algorithm>
#include <vector>

namespace eng {
NavSystem::NavSystem(Engine& engine, const NavAgentsDef& def) : engine_(engine), agents_(mesh_, def) {
    engine_.addSystem(this);
}

NavSystem::~NavSystem() {
    engine_.removeSystem(this);
}

NavSystem* NavSystem::find(const Engine& engine) {
    return engine.findSystem<NavSystem>();
}

} // namespace eng

#pragma once
// The navigation system of an engine: one mesh and its agents, stepped with the
// engine's fixed step. Nav components find it through their object's engine.
#include "engine/core/engine.h"
#include "engine/core/lifetime.h"
#include "engine/nav/nav_agents.h"
#include "engine/nav/nav_mesh.h"

namespace eng {

class NavSystem : public EngineSystem, public Lifetime {
  public:
    // Hooks itself into the engine's frame until destroyed; destroy it before the engine.
    explicit NavSystem(Engine& engine, const NavAgentsDef& def = {});
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    // The system hooked into engine most recently and still alive; null if none.
    static NavSystem* find(const Engine& engine);

    NavMesh& mesh() { return mesh_; }
    NavAgents& agents() { return agents_; }
    // Builds the mesh; agents re-attach to it on their next step.
    NavBuildStatus build(const NavGeometry& geometry, const NavBuildSettings& settings = {}) {
        return mesh_.build(geometry, settings);
    }

    void fixedStep(float dt) override { agents_.update(dt); }

  private:
    Engine& engine_;
    NavMesh mesh_;
    NavAgents agents_;
};

} // namespace eng

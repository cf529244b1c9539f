#pragma once
// Path agents on a navigation mesh, advanced together on the fixed step.
//
// Built on Detour's crowd: it keeps each agent's path corridor valid as the agent
// drifts, smooths corners, limits acceleration, and steers agents around each other,
// all in one deterministic single-threaded update. Agents are handed out as handles;
// a stale handle is safe (queries answer defaults, commands do nothing).
//
// A destination is checked when it is set: an unreachable point is replaced by the
// reachable point nearest to it (status Partial), a point far from the mesh fails and
// leaves the agent as it was. An agent arrives when its remaining path is within its
// stopping distance: it stops there and its remaining distance reads 0.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"

class dtCrowd;

namespace eng {

// Index + generation; generation 0 is the null handle.
struct NavAgent {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const NavAgent&) const = default;
};

struct NavAgentDef {
    Vec3 position{0, 0, 0};        // m; snapped onto the mesh
    float radius = 0.4f;           // m, for steering around other agents
    float height = 1.8f;           // m
    float maxSpeed = 3.5f;         // m/s
    float acceleration = 8.0f;     // m/s^2
    float stoppingDistance = 0.1f; // m; arrival when the remaining path is this short
    bool avoidOthers = true;       // steer around and keep apart from other agents
    bool enabled = true;
};

struct NavAgentsDef {
    int maxAgents = 64;
    float maxAgentRadius = 1.0f;                    // m; larger radii are clamped to it
    Vec3 searchHalfExtents = kNavSearchHalfExtents; // m; how far off the mesh a point may be
};

class NavAgents {
  public:
    // The mesh must outlive this. When it is rebuilt, agents re-attach to it at their
    // nearest points on the next call (and re-plan their destinations).
    explicit NavAgents(NavMesh& mesh, const NavAgentsDef& def = {});
    ~NavAgents();
    NavAgents(const NavAgents&) = delete;
    NavAgents& operator=(const NavAgents&) = delete;

    // Null when the mesh is empty, all slots are used, or the position is not near the mesh.
    NavAgent create(const NavAgentDef& def);
    void destroy(NavAgent agent);
    bool alive(NavAgent agent) const { return slot(agent) != nullptr; }
    int count() const { return live_; }

    // Advances every enabled agent by dt seconds (the fixed step).
    void update(float dt);

    NavPathStatus setDestination(NavAgent agent, const Vec3& destination);
    // Drops the destination; the agent slows down at its acceleration.
    void stop(NavAgent agent);
    // Moves the agent to the mesh point nearest to position at once, keeping its
    // destination. False (and no move) when the point is not near the mesh.
    bool warp(NavAgent agent, const Vec3& position);
    // A disabled agent neither moves nor blocks others; enabling resumes its destination.
    void setEnabled(NavAgent agent, bool enabled);

    void setMaxSpeed(NavAgent agent, float metresPerSecond);
    void setAcceleration(NavAgent agent, float metresPerSecond2);
    void setRadius(NavAgent agent, float metres);
    void setStoppingDistance(NavAgent agent, float metres);

    bool enabled(NavAgent agent) const;
    Vec3 position(NavAgent agent) const;
    Vec3 velocity(NavAgent agent) const; // m/s
    // Where the agent is going: the requested point snapped onto the mesh, or the
    // nearest reachable point when the request was Partial.
    Vec3 destination(NavAgent agent) const;
    bool hasPath(NavAgent agent) const;
    // Path length still to walk (m); 0 without a destination and on arrival.
    float remainingDistance(NavAgent agent) const;
    NavPathStatus pathStatus(NavAgent agent) const;
    float maxSpeed(NavAgent agent) const;
    float radius(NavAgent agent) const;

  private:
    struct CrowdDeleter {
        void operator()(dtCrowd*) const;
    };
    struct Slot {
        uint32_t generation = 1;
        bool used = false;
        int crowdIndex = -1; // -1: not in the crowd (disabled, or off the mesh)
        NavAgentDef def;
        Vec3 position{0, 0, 0};
        Vec3 velocity{0, 0, 0};
        Vec3 requested{0, 0, 0};   // as asked, re-planned after a warp or a rebuild
        Vec3 destination{0, 0, 0}; // snapped, or the nearest reachable point
        bool hasPath = false;
        bool finalApproach = false; // close to the goal: mesh edges no longer steered from
        float remaining = 0;
        NavPathStatus status = NavPathStatus::Failed;
    };

    Slot* slot(NavAgent agent);
    const Slot* slot(NavAgent agent) const;
    void sync();
    bool attach(Slot& s, uint32_t index);
    void detach(Slot& s);
    NavPathStatus requestMove(Slot& s, const Vec3& requested);
    void pushParams(const Slot& s);
    void setFinalApproach(Slot& s, bool on);
    void arrive(Slot& s);
    float measureRemaining(int crowdIndex);

    NavMesh& mesh_;
    NavAgentsDef def_;
    uint32_t meshVersion_ = 0;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    int live_ = 0;
};

} // namespace eng

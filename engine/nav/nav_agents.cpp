/*
 * Keeps a table of agent slots in step with a Detour crowd that does the actual walking. Each slot
 * holds the lasting record (definition, last position, requested goal) and a crowd index, so the
 * crowd can be thrown away and refilled from the slots whenever the mesh version changes. Calls
 * that may touch the crowd run sync() first, then resolve the handle, then change both slot and
 * crowd. Goals pass through requestMove(), which plans on the mesh and hands the crowd its target.
 * update() steps the crowd, copies positions back into the slots and decides on arrival.
 */
#include "engine/nav/nav_agents.h"

#include <algorithm>
#include <cassert>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/log.h"

namespace eng {
namespace {

// Size of the stack buffer plan() fills; requestMove() uses only the last polygon written to it.
constexpr int kMaxPathPolys = 512;
// Corners measured per path. When a path has more, measureRemaining() adds the rest as a straight
// line.
constexpr int kMaxCorners = 64;
constexpr float kMinStoppingDistance = 0.01f; // m; the crowd slows asymptotically near the goal

// Views a vector as the three packed floats Detour expects. The pointer is good only as long as v
// itself lives.
const float* f(const Vec3& v) {
    return &v.x;
}
Vec3 v3(const float* p) {
    return {p[0], p[1], p[2]};
}

// The crowd's avoidance keeps a radius away from mesh edges, on top of the radius the
// mesh was already shrunk by; near the goal that would hold the agent short of a goal
// beside a wall, so it is dropped for the final approach (separation stays).
float finalApproachDistance(const NavAgentDef& d) {
    // A radius of 0.4 gives 1.2 m; a radius of 0.1 would give 0.3, so the 0.5 m floor applies.
    return std::max(3.0f * d.radius, 0.5f);
}

// Turns a definition into crowd parameters, clamping here so that a negative speed or acceleration
// stored in a slot reaches the crowd as 0. Both attach() and pushParams() build from it, so an
// agent gets the same values whether it is added or updated.
dtCrowdAgentParams crowdParams(const NavAgentDef& d, float maxRadius, bool finalApproach) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(d.radius, 0.0f, maxRadius);
    p.height = std::max(d.height, 0.01f);
    p.maxAcceleration = std::max(d.acceleration, 0.0f);
    p.maxSpeed = std::max(d.maxSpeed, 0.0f);
    // Ranges scale with size, as the crowd's own samples do.
    p.collisionQueryRange = std::max(p.radius, 0.1f) * 12.0f;
    // With a radius of 0.4 the query range is 4.8 m and this range 12 m. The 0.1 floor keeps both
    // above zero for an agent of radius 0.
    p.pathOptimizationRange = std::max(p.radius, 0.1f) * 30.0f;
    p.separationWeight = d.avoidOthers ? 2.0f : 0.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (d.avoidOthers) p.updateFlags |= DT_CROWD_SEPARATION;
    if (d.avoidOthers && !finalApproach) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    // Selects avoidance parameter set 0, the one sync() adjusts after creating the crowd.
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

} // namespace

// The crowd comes from dtAllocCrowd(), so it has to go back through dtFreeCrowd() and not through
// delete.
void NavAgents::CrowdDeleter::operator()(dtCrowd* p) const {
    dtFreeCrowd(p);
}

NavAgents::NavAgents(NavMesh& mesh, const NavAgentsDef& def) : mesh_(mesh), def_(def) {
    assert(def.maxAgents > 0 && def.maxAgentRadius > 0);
    // Any value other than the current version would do. At version 0 the subtraction wraps round
    // and still differs.
    meshVersion_ = mesh_.version() - 1; // forces the first sync
    sync();
}

NavAgents::~NavAgents() = default;

// Resolves a handle to its slot, or null when the handle is null, out of range, or from an earlier
// use of the slot. The pointer must not be kept across create(), which can grow slots_ and move
// its elements.
NavAgents::Slot* NavAgents::slot(NavAgent agent) {
    if (!agent || agent.index >= slots_.size()) return nullptr;
    Slot& s = slots_[agent.index];
    return s.used && s.generation == agent.generation ? &s : nullptr;
}

const NavAgents::Slot* NavAgents::slot(NavAgent agent) const {
    return const_cast<NavAgents*>(this)->slot(agent);
}

// Rebuilds the crowd when the mesh was replaced: the old one's polygons are gone.
void NavAgents::sync() {
    if (meshVersion_ == mesh_.version()) return;
    meshVersion_ = mesh_.version();
    crowd_.reset();
    // Crowd indices mean nothing without the crowd that gave them out. Clearing them with it keeps
    // the rule other methods rely on: a crowdIndex of 0 or more implies that crowd_ exists.
    for (Slot& s : slots_)
        s.crowdIndex = -1;
    // With no valid mesh the agents stay in their slots, out of the crowd, until a later version
    // brings them back.
    if (!mesh_.valid()) return;

    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(def_.maxAgents, def_.maxAgentRadius, mesh_.mesh_.get())) {
        log::warn("nav agents: could not set up the crowd for {} agents", def_.maxAgents);
        crowd_.reset();
        return;
    }
    // Starts from the crowd's own set 0 and changes just the sampling, so the remaining weights
    // keep their defaults.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 5; // a medium sampling: smooth enough, cheap on a phone
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoid);

    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.used || !s.def.enabled || !attach(s, i)) continue;
        // Plans again from the point originally asked for, not from the snapped destination, so a
        // goal that was only partly reachable can become fully reachable on the new mesh.
        if (s.hasPath && requestMove(s, s.requested) == NavPathStatus::Failed) s.hasPath = false;
    }
}

// Puts the slot's agent into the crowd at the mesh point nearest its position, at rest. On failure
// crowdIndex is left alone, so callers must come here with it at -1, after a detach() or a fresh
// crowd.
bool NavAgents::attach(Slot& s, uint32_t index) {
    auto snapped = mesh_.nearestPoint(s.position, def_.searchHalfExtents);
    if (!crowd_ || !snapped) {
        log::warn("nav agents: agent {} at ({:.2f}, {:.2f}, {:.2f}) is not near the mesh", index,
                  s.position.x, s.position.y, s.position.z);
        return false;
    }
    // Set directly and not through setFinalApproach(), because the parameters built on the next
    // line already carry the flag.
    s.finalApproach = false;
    dtCrowdAgentParams p = crowdParams(s.def, def_.maxAgentRadius, false);
    const int ci = crowd_->addAgent(f(*snapped), &p);
    if (ci < 0) return false;
    s.crowdIndex = ci;
    s.position = *snapped;
    s.velocity = Vec3(0);
    return true;
}

// Takes the agent out of the crowd but keeps position, requested and hasPath, which is what lets a
// later attach() resume the journey.
void NavAgents::detach(Slot& s) {
    if (s.crowdIndex >= 0 && crowd_) crowd_->removeAgent(s.crowdIndex);
    s.crowdIndex = -1;
    s.velocity = Vec3(0);
}

// Plans from the slot's position and, on success, records the goal and passes it to the crowd.
// Nothing in the slot changes before the failure check, so a failed request leaves the previous
// goal running. A disabled agent can be given a goal too: it is stored here and planned again on
// enabling.
NavPathStatus NavAgents::requestMove(Slot& s, const Vec3& requested) {
    dtPolyRef path[kMaxPathPolys];
    Vec3 start = s.position;
    Vec3 end = requested;
    NavPathStatus status;
    const int n = mesh_.plan(start, end, def_.searchHalfExtents, path, kMaxPathPolys, status);
    if (n == 0) return NavPathStatus::Failed;
    s.requested = requested;
    s.destination = end;
    s.status = status;
    s.hasPath = true;
    // update() replaces this straight-line estimate with the measured length on its next step.
    s.remaining = glm::distance(start, end); // until the crowd has planned its corridor
    setFinalApproach(s, false);
    if (s.crowdIndex >= 0) crowd_->requestMoveTarget(s.crowdIndex, path[n - 1], f(end));
    return status;
}

// An agent outside the crowd needs no push, since attach() reads the same definition when it
// joins.
void NavAgents::pushParams(const Slot& s) {
    if (s.crowdIndex < 0) return;
    dtCrowdAgentParams p = crowdParams(s.def, def_.maxAgentRadius, s.finalApproach);
    crowd_->updateAgentParameters(s.crowdIndex, &p);
}

void NavAgents::setFinalApproach(Slot& s, bool on) {
    // update() calls this on each step for each agent with a path, so parameters are pushed only
    // when the state flips.
    if (s.finalApproach == on) return;
    s.finalApproach = on;
    pushParams(s);
}

NavAgent NavAgents::create(const NavAgentDef& def) {
    sync();
    if (!crowd_) {
        log::warn("nav agents: no navigation mesh to place an agent on");
        return {};
    }
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else if (slots_.size() < static_cast<size_t>(def_.maxAgents)) {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        log::warn("nav agents: all {} agent slots are in use", def_.maxAgents);
        return {};
    }
    Slot& s = slots_[index];
    // The generation outlives the reset; otherwise an old handle to this slot could match its new
    // agent.
    const uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.def = def;
    s.def.radius = std::clamp(def.radius, 0.0f, def_.maxAgentRadius);
    s.def.stoppingDistance = std::max(def.stoppingDistance, kMinStoppingDistance);
    s.position = def.position;
    bool placed;
    if (def.enabled) {
        placed = attach(s, index);
    } else if (auto snapped = mesh_.nearestPoint(def.position, def_.searchHalfExtents)) {
        s.position = *snapped;
        placed = true;
    } else {
        log::warn("nav agents: agent {} is not near the mesh", index);
        placed = false;
    }
    if (!placed) {
        // No handle was given out for this attempt, so the slot returns to the free list with its
        // generation unchanged.
        free_.push_back(index);
        return {};
    }
    s.used = true;
    ++live_;
    return {index, generation};
}

void NavAgents::destroy(NavAgent agent) {
    sync();
    Slot* s = slot(agent);
    if (!s) return;
    detach(*s);
    s->used = false;
    // Makes every outstanding handle to this slot stale. The wrap goes to 1 because generation 0
    // is the null handle.
    s->generation = s->generation == UINT32_MAX ? 1 : s->generation + 1;
    free_.push_back(agent.index);
    --live_;
}

// Measures the walk left by pulling a straight path through the crowd's corridor and adding up its
// segments. From (0,0,0) over a corner at (3,0,0) to (3,0,4) that is 3 + 4 = 7 m.
float NavAgents::measureRemaining(int crowdIndex) {
    const dtCrowdAgent* ag = crowd_->getAgent(crowdIndex);
    const dtPathCorridor& corridor = ag->corridor;
    float corners[kMaxCorners * 3];
    int n = 0;
    crowd_->getNavMeshQuery()->findStraightPath(ag->npos, corridor.getTarget(), corridor.getPath(),
                                                corridor.getPathCount(), corners, nullptr, nullptr, &n,
                                                kMaxCorners);
    Vec3 prev = v3(ag->npos);
    float length = 0;
    for (int i = 0; i < n; ++i) {
        const Vec3 c = v3(&corners[i * 3]);
        length += glm::distance(prev, c);
        prev = c;
    }
    // A corridor still being planned, or cut short by the corner buffer, ends short of
    // the target: count the rest as a straight line. A planned partial corridor is as
    // close as the agent can get.
    const bool planned = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    if (!(planned && ag->partial)) length += glm::distance(prev, v3(ag->targetPos));
    return length;
}

// Ends the journey within the stopping distance. Destination and status are kept, so they can
// still be read afterwards.
void NavAgents::arrive(Slot& s) {
    crowd_->resetMoveTarget(s.crowdIndex);
    // Stop on the spot: the crowd has already slowed the agent on its approach.
    dtCrowdAgent* ag = crowd_->getEditableAgent(s.crowdIndex);
    // Clearing the target alone would let the agent glide on while it decelerates, as stop() does.
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    s.velocity = Vec3(0);
    s.hasPath = false;
    s.remaining = 0;
    setFinalApproach(s, false);
}

void NavAgents::update(float dt) {
    sync();
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!crowd_ || !(dt > 0)) return;
    crowd_->update(dt, nullptr);
    for (Slot& s : slots_) {
        if (!s.used || s.crowdIndex < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(s.crowdIndex);
        s.position = v3(ag->npos);
        s.velocity = v3(ag->vel);
        if (!s.hasPath) continue;
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            log::warn("nav agents: the path to ({:.2f}, {:.2f}, {:.2f}) was lost", s.destination.x,
                      s.destination.y, s.destination.z);
            crowd_->resetMoveTarget(s.crowdIndex);
            s.hasPath = false;
            s.remaining = 0;
            s.status = NavPathStatus::Failed;
            continue;
        }
        s.remaining = measureRemaining(s.crowdIndex);
        setFinalApproach(s, s.remaining < finalApproachDistance(s.def));
        // Arrival waits for a valid target, since until then the remaining distance is partly an
        // estimate.
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && s.remaining <= s.def.stoppingDistance) arrive(s);
    }
}

NavPathStatus NavAgents::setDestination(NavAgent agent, const Vec3& destination) {
    sync();
    Slot* s = slot(agent);
    if (!s) return NavPathStatus::Failed;
    const NavPathStatus status = requestMove(*s, destination);
    if (status == NavPathStatus::Failed)
        log::warn("nav agents: destination ({:.2f}, {:.2f}, {:.2f}) is not near the mesh", destination.x,
                  destination.y, destination.z);
    return status;
}

// Clears the goal but not the velocity, so the crowd brakes the agent over the following steps.
void NavAgents::stop(NavAgent agent) {
    sync();
    Slot* s = slot(agent);
    if (!s) return;
    if (s->crowdIndex >= 0) crowd_->resetMoveTarget(s->crowdIndex);
    s->hasPath = false;
    s->remaining = 0;
    setFinalApproach(*s, false);
}

bool NavAgents::warp(NavAgent agent, const Vec3& position) {
    sync();
    Slot* s = slot(agent);
    if (!s) return false;
    auto snapped = mesh_.nearestPoint(position, def_.searchHalfExtents);
    if (!snapped) {
        log::warn("nav agents: cannot warp to ({:.2f}, {:.2f}, {:.2f}), not near the mesh", position.x,
                  position.y, position.z);
        return false;
    }
    // The new point was found before this, so a refused warp leaves the agent untouched. Leaving
    // and rejoining the crowd drops the old corridor and velocity, and the goal is then planned
    // again from the new place.
    detach(*s);
    s->position = *snapped;
    if (s->def.enabled && attach(*s, agent.index) && s->hasPath &&
        requestMove(*s, s->requested) == NavPathStatus::Failed)
        s->hasPath = false;
    return true;
}

void NavAgents::setEnabled(NavAgent agent, bool enabled) {
    sync();
    Slot* s = slot(agent);
    // Repeated calls must stop here: attaching an agent that is already in the crowd would add it
    // twice.
    if (!s || s->def.enabled == enabled) return;
    s->def.enabled = enabled;
    if (!enabled) {
        detach(*s);
    } else if (attach(*s, agent.index) && s->hasPath &&
               requestMove(*s, s->requested) == NavPathStatus::Failed) {
        s->hasPath = false;
    }
}

void NavAgents::setMaxSpeed(NavAgent agent, float metresPerSecond) {
    sync();
    if (Slot* s = slot(agent)) {
        s->def.maxSpeed = metresPerSecond;
        pushParams(*s);
    }
}

void NavAgents::setAcceleration(NavAgent agent, float metresPerSecond2) {
    sync();
    if (Slot* s = slot(agent)) {
        s->def.acceleration = metresPerSecond2;
        pushParams(*s);
    }
}

void NavAgents::setRadius(NavAgent agent, float metres) {
    sync();
    if (Slot* s = slot(agent)) {
        s->def.radius = std::clamp(metres, 0.0f, def_.maxAgentRadius);
        pushParams(*s);
    }
}

void NavAgents::setStoppingDistance(NavAgent agent, float metres) {
    // No sync() or push is needed, because the crowd never sees this value; update() reads it from
    // the slot.
    if (Slot* s = slot(agent)) s->def.stoppingDistance = std::max(metres, kMinStoppingDistance);
}

// This and the queries below read the slot without calling sync(), so after a mesh rebuild they
// give the last known values until the next call that syncs.
bool NavAgents::enabled(NavAgent agent) const {
    const Slot* s = slot(agent);
    return s && s->def.enabled;
}
Vec3 NavAgents::position(NavAgent agent) const {
    const Slot* s = slot(agent);
    return s ? s->position : Vec3(0);
}
Vec3 NavAgents::velocity(NavAgent agent) const {
    const Slot* s = slot(agent);
    return s ? s->velocity : Vec3(0);
}
Vec3 NavAgents::destination(NavAgent agent) const {
    const Slot* s = slot(agent);
    return s ? s->destination : Vec3(0);
}
bool NavAgents::hasPath(NavAgent agent) const {
    const Slot* s = slot(agent);
    return s && s->hasPath;
}
float NavAgents::remainingDistance(NavAgent agent) const {
    const Slot* s = slot(agent);
    return s && s->hasPath ? s->remaining : 0.0f;
}
NavPathStatus NavAgents::pathStatus(NavAgent agent) const {
    const Slot* s = slot(agent);
    return s ? s->status : NavPathStatus::Failed;
}
float NavAgents::maxSpeed(NavAgent agent) const {
    const Slot* s = slot(agent);
    return s ? s->def.maxSpeed : 0.0f;
}
float NavAgents::radius(NavAgent agent) const {
    const Slot* s = slot(agent);
    return s ? s->def.radius : 0.0f;
}

} // namespace eng

/*
 * Keeps a scene object and an agent of the nav system in step. Enabling places an agent at the
 * object's position; from then on each update copies the agent's position back to the object and
 * turns it along the agent's velocity, while calls such as setDestination pass requests the other
 * way. Object positions lie baseOffset above agent positions, so the offset is subtracted on the
 * way in and added on the way out. The destination setter works on top of this and feeds goals to
 * the agent component from the fixed step.
 */
#include "engine/nav/nav_components.h"

#include <cmath>

#include "engine/core/log.h"

namespace eng {

// Null until onEnable has found a system, so callers check it before use.
NavAgents* NavAgentComponent::agents() const {
    NavSystem* system = agent_.system.get();
    return system ? &system->agents() : nullptr;
}

void NavAgentComponent::onEnable() {
    // A live agent is switched back on rather than created anew, so the authored values are not
    // read again.
    if (NavAgents* a = agents(); a && a->alive(agent_.handle)) {
        a->setEnabled(agent_.handle, true);
        return;
    }
    NavSystem* system = NavSystem::find(engine());
    if (!system) {
        log::warn("nav agent on '{}': the engine has no nav system", object()->name());
        return;
    }
    agent_.system = system;
    agent_.handle = system->agents().create({
        .position = object()->position() - Vec3(0, baseOffset, 0),
        .radius = radius,
        .height = height,
        .maxSpeed = maxSpeed,
        .acceleration = acceleration,
        .stoppingDistance = stoppingDistance,
        .avoidOthers = avoidOthers,
    });
    if (!agent_.handle) log::warn("nav agent on '{}' could not be placed on the mesh", object()->name());
}

void NavAgentComponent::onDisable() {
    if (NavAgents* a = agents()) a->setEnabled(agent_.handle, false);
}

void NavAgentComponent::onDestroy() {
    if (NavAgents* a = agents()) a->destroy(agent_.handle);
    agent_.handle = {};
}

void NavAgentComponent::onUpdate(float dt) {
    followAgent(dt);
}

void NavAgentComponent::followAgent(float dt) {
    NavAgents* a = agents();
    if (!a || !a->alive(agent_.handle)) return;
    object()->setPosition(a->position(agent_.handle) + Vec3(0, baseOffset, 0));
    if (!updateRotation) return;
    const Vec3 v = a->velocity(agent_.handle);
    // The limit is on the squared speed, so it means 0.1 m/s along the ground.
    if (v.x * v.x + v.z * v.z < 0.01f) return; // standing: keep the current heading
    // Upright turn about +y: yaw 0 faces +z, positive yaw turns toward +x.
    const Vec3 f = object()->forward();
    const float current = glm::degrees(std::atan2(f.x, f.z));
    const float wanted = glm::degrees(std::atan2(v.x, v.z));
    // The remainder is the shorter way round: from 170 to -170 the raw difference of -340 becomes
    // +20.
    const float delta = std::remainder(wanted - current, 360.0f);
    const float step = angularSpeed * dt;
    // A turn that fits into this step is taken whole, so the heading never swings past the wanted
    // one. At 540 degrees/s and dt 0.02 the step is 10.8: a delta of -90 turns by -10.8, a delta
    // of 5 by 5.
    const float turn = std::fabs(delta) <= step ? delta : std::copysign(step, delta);
    object()->setRotation(angleAxisDegrees(current + turn, kUp));
}

NavPathStatus NavAgentComponent::setDestination(const Vec3& destination) {
    NavAgents* a = agents();
    return a ? a->setDestination(agent_.handle, destination - Vec3(0, baseOffset, 0)) : NavPathStatus::Failed;
}

void NavAgentComponent::stop() {
    if (NavAgents* a = agents()) a->stop(agent_.handle);
}

bool NavAgentComponent::warp(const Vec3& position) {
    NavAgents* a = agents();
    if (!a || !a->warp(agent_.handle, position - Vec3(0, baseOffset, 0))) return false;
    object()->setPosition(a->position(agent_.handle) + Vec3(0, baseOffset, 0));
    return true;
}

void NavAgentComponent::setMaxSpeed(float metresPerSecond) {
    // Stored even without an agent, so the first placement uses it.
    maxSpeed = metresPerSecond;
    if (NavAgents* a = agents()) a->setMaxSpeed(agent_.handle, metresPerSecond);
}

bool NavAgentComponent::onMesh() const {
    NavAgents* a = agents();
    return a && a->alive(agent_.handle);
}
bool NavAgentComponent::hasPath() const {
    NavAgents* a = agents();
    return a && a->hasPath(agent_.handle);
}
float NavAgentComponent::remainingDistance() const {
    NavAgents* a = agents();
    return a ? a->remainingDistance(agent_.handle) : 0.0f;
}
NavPathStatus NavAgentComponent::pathStatus() const {
    NavAgents* a = agents();
    return a ? a->pathStatus(agent_.handle) : NavPathStatus::Failed;
}
Vec3 NavAgentComponent::velocity() const {
    NavAgents* a = agents();
    return a ? a->velocity(agent_.handle) : Vec3(0);
}
Vec3 NavAgentComponent::destination() const {
    NavAgents* a = agents();
    return a ? a->destination(agent_.handle) + Vec3(0, baseOffset, 0) : Vec3(0);
}

void DestinationSetter::onFixedUpdate(float dt) {
    auto* agent = object()->get<NavAgentComponent>();
    if (!agent || !agent->onMesh()) return;
    SceneObject* t = target.get();
    const Vec3 goal = t ? t->position() : point;
    // Time also adds up while the goal rests, so a small move after a long rest is sent at once.
    sinceRepath_ += dt;
    // Nothing sent yet means nothing to measure from; a drift above the threshold forces the first
    // plan.
    const float drift = hasSent_ ? glm::distance(goal, sent_) : repathDistance + 1;
    // Far moves re-plan at once; small ones wait for the interval; a still goal is left alone.
    if (drift <= repathDistance && (sinceRepath_ < repathInterval || drift < 0.01f)) return;
    sinceRepath_ = 0;
    sent_ = goal;
    hasSent_ = true;
    agent->setDestination(goal);
}

} // namespace eng

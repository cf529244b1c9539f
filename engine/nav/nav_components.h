#pragma once
// Scene-object side of navigation: NavAgentComponent walks its object over the
// engine's nav mesh; DestinationSetter keeps an agent heading for a target.
//
// The agent owns its object's position while enabled: move it with warp(), not by
// setting the object's position. Disabling the component (or its object) parks the
// agent; destroying it frees the agent.
#include "engine/core/object.h"
#include "engine/nav/nav_system.h"

namespace eng {

class NavAgentComponent : public ComponentOf<NavAgentComponent> {
  public:
    // Authored values, read when the agent is first placed (onEnable).
    float radius = 0.4f;           // m
    float height = 1.8f;           // m
    float maxSpeed = 3.5f;         // m/s
    float acceleration = 8.0f;     // m/s^2
    float stoppingDistance = 0.1f; // m
    bool avoidOthers = true;
    bool updateRotation = true;  // turn the object to face where it walks
    float angularSpeed = 540.0f; // degrees/s, for updateRotation
    float baseOffset = 0.0f;     // m, the object's origin above the mesh surface

    NavPathStatus setDestination(const Vec3& destination);
    void stop();
    bool warp(const Vec3& position);
    void setMaxSpeed(float metresPerSecond);

    // False when there is no nav system or the object was not near the mesh.
    bool onMesh() const;
    bool hasPath() const;
    float remainingDistance() const; // m; 0 on arrival
    NavPathStatus pathStatus() const;
    Vec3 velocity() const; // m/s
    Vec3 destination() const;
    NavAgent handle() const { return agent_.handle; }

  protected:
    void onEnable() override;
    void onUpdate(float dt) override;
    void onDisable() override;
    void onDestroy() override;

  private:
    // A clone gets an agent of its own, so the handle is not copied.
    struct Owned {
        NavAgent handle;
        Ref<NavSystem> system;
        Owned() = default;
        Owned(const Owned&) {}
        Owned& operator=(const Owned&) { return *this; }
    };
    NavAgents* agents() const;
    void followAgent(float dt);

    Owned agent_;
};

// Sends the NavAgentComponent on the same object toward target (or, with no target,
// toward point). On the fixed step it re-plans at once when the goal has moved more
// than repathDistance, and after repathInterval seconds for smaller moves.
class DestinationSetter : public ComponentOf<DestinationSetter> {
  public:
    Ref<SceneObject> target;
    Vec3 point{0, 0, 0};         // m, used when target is null
    float repathInterval = 0.5f; // s of scaled time
    float repathDistance = 0.5f; // m

  protected:
    void onEnable() override { hasSent_ = false; }
    void onFixedUpdate(float dt) override;

  private:
    float sinceRepath_ = 0;
    Vec3 sent_{0, 0, 0};
    bool hasSent_ = false;
};

} // namespace eng

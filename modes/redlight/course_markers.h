#pragma once
// Markers of the course: the finish line (Goal, its z is the finish), the start area
// (StartPart, whose spawnPosition's children are the spawn points) and the road segments
// (Road). Only the finish and the spawn points feed the rules.
#include <vector>

#include "engine/core/object.h"

namespace RedLightGreenLight {

class Goal : public eng::ComponentOf<Goal> {
  public:
    eng::Ref<eng::SceneObject> dollPosition; // where the doll stands; nothing reads it
};

class StartPart : public eng::ComponentOf<StartPart> {
  public:
    eng::Ref<eng::SceneObject> spawnPosition; // its children are the spawn points

    // One point per spawn child, in child order: the child's x and z jittered by a random
    // point inside the unit sphere, at height 0.
    std::vector<eng::Vec3> ListSpawnPosition() const;
};

class Road : public eng::ComponentOf<Road> {
  public:
    float roadLength = 0; // m; nothing reads it
};

} // namespace RedLightGreenLight

#pragma once
// The hunt's stage: an open sand arena inside low toy-blue walls, a painted ring and
// lanes that show the ground's scale as the camera moves, crates outside the walls, and the
// pink guards outside the walls where the player can see them.
#include "engine/core/object.h"
#include "modes/kit/armed_guards.h"
#include "modes/missionshooter/missionshooter_mode.h"

namespace eng {
class Scene;
}

namespace MissionShooter {

struct HuntGround {
    eng::SceneObject* root = nullptr;
    eng::SceneObject* spawnPoints = nullptr; // the runners' spawn points, on a ring inside the walls
    Quorrel::kit::ArmedGuards* guards = nullptr;
};

HuntGround BuildHuntGround(eng::Scene& scene, const Def& def);

} // namespace MissionShooter

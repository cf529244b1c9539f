#pragma once
// The marbles canvas: both hands at the top, the turn banner, the "+n MARBLE" pop-up and the
// first turn's hint (a finger flicking up from the marble). Presses go through to the throw.
namespace eng {
class Scene;
}

namespace ShootingMarble {

class GameController;

// Builds the canvas and hands its parts to the controller.
void BuildHud(eng::Scene& scene, GameController& game);

} // namespace ShootingMarble

#pragma once
// Slap paper: a short timing gag that always wins. Tap to play sends the camera from the
// first shot to the second and shows the hit button; the hit button starts the power meter;
// tapping the meter stops its needle, the camera cuts in to the third shot, the slap lands
// and the level is won at once, wherever the needle stopped. The scene "SlapPaper": the
// stage, the two contestants, the camera and its three shots, and the canvas with the hit
// button and the meter.
#include <cstdint>
#include <memory>

namespace Quorrel::kit {
class RandomPlayer;
}

namespace eng {
class Scene;
class SceneObject;
} // namespace eng

namespace SlapPaper {

inline constexpr const char* kSceneName = "SlapPaper";

// The mode's authored numbers.
struct Def {
    float cameraMoveTime = 0.5f; // s from one shot to the next
    float needleLimit = 84;      // degrees either side of upright the meter's needle swings
    float needleSwingTime = 1;   // s from one side to the other
};

void BuildScene(eng::Scene& scene, const Def& def = {});
// The mode's random player for soak runs (see modes/kit/random_player.h).
std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed);
// Registers the mode with the kit (its scene and its random player); once at start-up.
void Register();

} // namespace SlapPaper

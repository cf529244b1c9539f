#pragma once
// Dalgona candy: the player drags a needle along the groove around the shape pressed into
// a sugar candy before it cracks three times or the clock runs out. The scene
// "DalgonaCandy": a camera looking along x at a candy on a tray in the plane x = 1.11, the
// four authored candies, the needle, crumbs, the progress bar, the hand hint and the
// controller wired to all of it.
#include <cstdint>
#include <memory>

namespace Quorrel::kit {
class RandomPlayer;
}

namespace eng {
class Scene;
}

namespace Dalgona_Candy {

inline constexpr const char* kSceneName = "DalgonaCandy";
inline constexpr float kCandyPlaneX = 1.11f; // m: the candy lies in the plane x = 1.11
// Preference integer, 1 once the hand hint has been shown (on the first play ever).
inline constexpr const char* kTutorialKey = "ALREADY_SHOW_TUTORIAL_DALGONA_CANDY";

// The mode's authored numbers.
struct Def {
    float timeLimit = 30;       // s
    float warningAt = 6;        // s left when the clock warns
    float winShare = 0.95f;     // of the groove's pieces
    float returnSeconds = 0.3f; // s, the needle back to rest after a crack
    float loseDelay = 1;        // s (real time) from the break to the loss
    float winDelay = 1.5f;      // s from the win to its report
    int cracksToBreak = 3;
    int candy = -1; // the candy played (0 circle, 1 triangle, 2 star, 3 umbrella); -1: drawn at each set-up
};

void BuildScene(eng::Scene& scene, const Def& def = {});
// The mode's random player for soak runs (see modes/kit/random_player.h).
std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed);
// Registers the mode with the kit (its scene and its random player); once at start-up.
void Register();

} // namespace Dalgona_Candy

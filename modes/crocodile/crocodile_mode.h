#pragma once
// The crocodile dentist: three contestants sit on the floor round a toy crocodile with its
// jaws open; in seat order each walks to it, presses one of its teeth and walks back. Four
// teeth are bad: the jaws snap shut on whoever presses one. The player (a random seat)
// taps a tooth on screen within ten seconds, or the guards shoot; the player wins when an
// opponent is bitten. The scene "CrocodileDentist": the mat and the crocodile, the three
// seats, the guards, the overview and close-up viewpoints, the turn banner and the teeth
// counters, and the controller.
#include <cstdint>
#include <memory>

#include "modes/crocodile/crocodile_stage.h"

namespace Quorrel::kit {
class RandomPlayer;
}

namespace eng {
class Scene;
}

namespace CrocodileDentist {

inline constexpr const char* kSceneName = "CrocodileDentist";

// The mode's authored numbers (seconds, metres).
struct Def {
    StageDef stage;
    int badTeeth = 4;
    int computerSafeChance = 80; // percent of computer turns that go for a safe tooth
    float turnSeconds = 10;      // the player's time to choose a tooth
    float warningAt = 6;         // time left when the warning sounds
    float cameraMoveTime = 0.5f; // between the overview and the close-up
    float bannerPopTime = 0.4f;
    float computerHesitation = 1.5f; // the longest a computer contestant thinks
    float walkSpeed = 1.6f;          // m/s
    float pushTime = 0.6f;           // from arriving to pressing the tooth
    float pressSettle = 0.2f;        // from the press to the tooth's verdict
    float safeReturnDelay = 0.5f;    // before walking back from a safe tooth
    float resultDelay = 1;           // from the bite or the shot to the result
    float shotDelay = 0.5f;          // from the time-out to the guards' shot
    float toothPressTime = 0.1f;
    float toothPressDepth = 0.075f; // m
    float cheatTintTime = 0.1f;
    float poolSpreadTime = 0.3f;
    float nameTagHeight = 2.0f; // m: over a seated head and a standing one
};

void BuildScene(eng::Scene& scene, const Def& def = {});
// The mode's random player for soak runs (see modes/kit/random_player.h).
std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed);
// Registers the mode with the kit (its scene and its random player); once at start-up.
void Register();

} // namespace CrocodileDentist

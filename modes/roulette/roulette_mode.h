#pragma once
// The revolver: two contestants sit face to face at a small table under the guards' eyes.
// The player loads the single bullet into one of six chambers (or one is chosen after five
// seconds); then, from a random first shooter, they take turns putting the revolver to
// their own head and pulling the trigger. The bullet fires on a pull drawn at the start:
// never the first, the second to the sixth alike. The player pulls with the shoot button
// before the turn clock runs out, or the guards shoot. The scene "RussianRoulette": the
// room, the table, the chairs and the lamp, the revolver, the two contestants, the guards,
// the chamber panel, the turn banners and the shoot button, and the controller.
#include <cstdint>
#include <memory>

#include "modes/roulette/roulette_stage.h"

namespace Quorrel::kit {
class RandomPlayer;
}

namespace eng {
class Scene;
}

namespace RussianRoulette {

inline constexpr const char* kSceneName = "RussianRoulette";

// The mode's authored numbers (seconds, metres, newtons).
struct Def {
    RouletteStageDef stage;
    float chooseSeconds = 5;    // the chamber panel's fill
    float panelFade = 0.3f;     // the chamber panel fading in and out
    float chamberFadeIn = 0.1f; // the chosen chamber's bullet showing
    float reloadSoundDelay = 0.4f;
    float idleClock = 10;      // the clock before the turns begin
    float turnSeconds = 10.9f; // each turn's clock
    float warningAt = 6.2f;    // time left when the player's warning sounds
    float bannerWait = 0.5f;   // from a turn's banner to its pull
    float opponentAim = 1;     // the opponent's gun at its head before it pulls
    float opponentTurn = 2;    // from the opponent's pull to the next turn
    float happyDelay = 0.5f;   // from an empty click to the shooter's relief
    float resultDelay = 0.8f;  // from the shot to the result
    float guardsResultDelay = 1;
    float guardTurn = 0.2f;
    float headForce = 5000;      // on the head of the one shot
    float nameTagHeight = 1.85f; // m: over a seated head
};

void BuildScene(eng::Scene& scene, const Def& def = {});
// The mode's random player for soak runs (see modes/kit/random_player.h).
std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed);
// Registers the mode with the kit (its scene and its random player); once at start-up.
void Register();

} // namespace RussianRoulette

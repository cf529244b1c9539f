// A random dentist for soak runs: on the player's turn, once the close-up has settled, it
// thinks for a while (now and then past the clock) and taps a tooth still up.
#include "modes/kit/random_player.h"
#include "modes/crocodile/crocodile_mode.h"

namespace CrocodileDentist {

std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed) {
    using Quorrel::kit::RandomPlayer;
    constexpr int kThinkFrames = 120; // a look at the teeth lasts up to two seconds
    constexpr int kLateChance = 3;    // percent of looks it lets the clock run out
    return std::make_unique<RandomPlayer>(seed, [](RandomPlayer& p, const eng::Json& mode) {
        RandomPlayer::Move move;
        if (p.Holding()) {
            move.requests.push_back(p.Touch("up", 0, 0));
            return move;
        }
        if (mode.value("whoseTurn", "") != "player" || !mode.value("waitForUserInput", false) ||
            mode.value("camera", "") != "closeUp") {
            move.frames = 10;
            return move;
        }
        if (p.random().range(0, 100) < kLateChance) {
            move.frames = 700; // past the clock
            return move;
        }
        if (p.random().range(0, 2) == 0) {
            move.frames = p.random().range(1, kThinkFrames);
            return move;
        }
        const eng::Json teeth = mode.value("teeth", eng::Json::array());
        std::vector<const eng::Json*> up;
        for (const eng::Json& t : teeth)
            if (!t.value("used", true) && t.value("onScreen", false)) up.push_back(&t);
        if (up.empty()) {
            move.frames = 10;
            return move;
        }
        const eng::Json& tooth = *up[static_cast<size_t>(p.random().range(0, static_cast<int>(up.size())))];
        const eng::Json& at = tooth["screen"];
        move.requests.push_back(p.Touch("down", at[0].get<float>(), at[1].get<float>()));
        move.frames = 2;
        return move;
    });
}

} // namespace CrocodileDentist

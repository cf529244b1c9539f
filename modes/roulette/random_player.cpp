// A random shooter for soak runs: it taps a chamber (or lets the timer choose), and on its
// turns presses the shoot button after a while, now and then too late.
#include "modes/kit/random_player.h"
#include "modes/roulette/roulette_mode.h"

namespace RussianRoulette {

std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed) {
    using Quorrel::kit::RandomPlayer;
    constexpr int kHesitationFrames = 180; // a look before acting lasts up to three seconds
    constexpr int kLateChance = 3;         // percent of looks it waits past the clock
    return std::make_unique<RandomPlayer>(seed, [](RandomPlayer& p, const eng::Json& mode) {
        RandomPlayer::Move move;
        const eng::Json chambers = mode.value("chambers", eng::Json::object());
        const bool choosing = chambers.value("shown", false) && !chambers.value("clicked", true);
        const bool shooting = mode.value("shootButton", false);
        if (!choosing && !shooting) {
            move.frames = 10;
            return move;
        }
        if (shooting && p.random().range(0, 100) < kLateChance) {
            move.frames = 720; // past the clock
            return move;
        }
        if (p.random().range(0, 2) == 0) {
            move.frames = p.random().range(1, kHesitationFrames);
            return move;
        }
        move.requests.push_back(RandomPlayer::Click(
            choosing ? "*/imgSlot" + std::to_string(p.random().range(0, 6)) : std::string("*/buttonShoot")));
        move.frames = 2;
        return move;
    });
}

} // namespace RussianRoulette

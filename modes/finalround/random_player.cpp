// A random duellist for soak runs: now it goes for the nearest living opponent, now it
// wanders off in a random direction, now it lets the stick go, for a random while each.
#include "modes/kit/random_player.h"
#include "modes/finalround/finalround_mode.h"

namespace FinalRound {

std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed) {
    return Quorrel::kit::MakeChaser(seed, {}, [](const eng::Json& mode, eng::Vec2& stick) {
        const eng::Json& fighters = mode.value("fighters", eng::Json::array());
        if (fighters.empty() || fighters[0].value("type", "") != "Player") return false;
        return Quorrel::kit::TowardNearest(fighters[0]["position"], fighters, stick);
    });
}

} // namespace FinalRound

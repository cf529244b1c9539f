// A random hunter for soak runs: mostly it heads for the nearest living runner, now and
// then it wanders off in a random direction or lets the stick go, for a random while each.
#include "modes/kit/random_player.h"
#include "modes/missionshooter/missionshooter_mode.h"

namespace MissionShooter {

std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed) {
    return Quorrel::kit::MakeChaser(
        seed, {.minFrames = 10, .maxFrames = 60, .chaseShare = 0.7f, .wanderShare = 0.2f},
        [](const eng::Json& mode, eng::Vec2& stick) {
            const eng::Json player = mode.value("player", eng::Json::object());
            return Quorrel::kit::TowardNearest(player.value("position", eng::Json()),
                                               mode.value("runners", eng::Json()), stick);
        });
}

} // namespace MissionShooter

#pragma once
// A mode's small seeded random player, for soak runs of every registered mode: it looks at
// the driver's "mode" state and answers with driver requests a player could make (touches,
// holds, drags, the joystick, clicks on the mode's buttons) and the frames to run before it
// looks again. The shell's screens (tap to play, results, popups) are not its business. A
// mode gives the step that decides the next move; the player keeps the generator and what
// it holds.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/random.h"

namespace Quorrel::kit {

class RandomPlayer {
  public:
    struct Move {
        std::vector<eng::Json> requests; // driver requests, sent in order
        int frames = 1;                  // frames to run after them
    };
    // The mode's step: the next move for that state of the mode.
    using Step = std::function<Move(RandomPlayer& player, const eng::Json& mode)>;

    RandomPlayer(uint64_t seed, Step step) : random_(seed), step_(std::move(step)) {}

    // The next move while the mode is in play ("phase" "Play" in mode).
    Move Next(const eng::Json& mode) { return step_(*this, mode); }
    // Requests that lift every touch it holds (the attempt is over; a popup wants a tap).
    std::vector<eng::Json> LetGo();

    // --- for the step: driver requests at screen points 0..1 from the top left. Touches
    // are remembered until lifted.
    eng::Json Touch(const char* phase, float x, float y, int id = 0);
    bool Holding(int id = 0) const { return held_.count(id) != 0; }
    static eng::Json Drag(eng::Vec2 from, eng::Vec2 to, float seconds);
    static eng::Json Joystick(float x, float y); // deflection -1..1
    static eng::Json Click(const std::string& path);
    eng::Random& random() { return random_; }

  private:
    eng::Random random_;
    Step step_;
    std::map<int, eng::Vec2> held_; // touch id -> where it is held
};

// A joystick player for the arena modes: for a random while each, it steers at the nearest
// living opponent (toward gives the stick's direction from the mode's state), wanders off
// in a random direction, or lets the stick go.
struct ChaseDef {
    int minFrames = 10, maxFrames = 90;
    float chaseShare = 0.6f, wanderShare = 0.25f; // the rest: the stick let go
};
using Toward = std::function<bool(const eng::Json& mode, eng::Vec2& stick)>;
std::unique_ptr<RandomPlayer> MakeChaser(uint64_t seed, const ChaseDef& def, Toward toward);
// The flat direction (x, z) from a position [x, y, z] to the nearest living entry of
// others (each with "alive" and "position"); entries on the position itself are skipped.
bool TowardNearest(const eng::Json& from, const eng::Json& others, eng::Vec2& out);

} // namespace Quorrel::kit

#pragma once
// A mode's small seeded random player, for soak runs of every registered mode: it looks at
// the driver's "mode" state and answers with driver requests a player could make (touches,
// holds, drags, the joystick, clicks on the mode's buttons) and the frames to run before it
// looks again. The shell's screens (tap to play, results, popups) are not its business.
#include <map>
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

    explicit RandomPlayer(uint64_t seed) : random_(seed) {}
    virtual ~RandomPlayer() = default;

    // The next move while the mode is in play ("phase" "Play" in mode).
    virtual Move Next(const eng::Json& mode) = 0;
    // Requests that lift every touch it holds (the attempt is over; a popup wants a tap).
    std::vector<eng::Json> LetGo();

  protected:
    // Driver requests, at screen points 0..1 from the top left. Touches are remembered
    // until lifted.
    eng::Json Touch(const char* phase, float x, float y, int id = 0);
    bool Holding(int id = 0) const { return held_.count(id) != 0; }
    static eng::Json Drag(eng::Vec2 from, eng::Vec2 to, float seconds);
    static eng::Json Joystick(float x, float y); // deflection -1..1
    static eng::Json Click(const std::string& path);

    eng::Random random_;

  private:
    std::map<int, eng::Vec2> held_; // touch id -> where it is held
};

} // namespace Quorrel::kit

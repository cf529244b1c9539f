#pragma once
// The order in which contestants leave the start platform. The bots ahead of the player set
// off one by one, a second or so apart; then the player has five seconds to make its first
// jump; then the remaining bots follow in the same rhythm, after a longer pause that lets
// the player clear the first panels. A player who jumps before its turn sends the rest of
// the queue after it at once. Nothing moves while the match is not playing (a fall, a win).
namespace eng {
class Random;
}

namespace GlassBridge {

struct QueueTimings {
    float botGapMin = 1.1f, botGapMax = 1.6f;        // s between two bots setting off
    float firstJumpLock = 0.3f;                      // s after a bot sets off with no first jump allowed
    float afterPlayerMin = 1.5f, afterPlayerMax = 2; // s the next bot waits after the player's first jump
    float turnCountdown = 5;                         // s the player has once its turn comes
};

class TurnQueue {
  public:
    struct Step {
        int startBot = -1;        // the bot (queue index) that sets off now, or -1
        bool turnStarted = false; // the player's turn has come: its countdown starts now
        bool killPlayer = false;  // the player let its countdown run out
    };

    explicit TurnQueue(QueueTimings timings = {}) : timings_(timings) {}

    // A new queue of bots with the player at place (1: first).
    void Start(int bots, int place);
    void Stop();
    // One frame of dt seconds (game time).
    Step Update(float dt, bool playing, bool playerJumped, eng::Random& random);

    bool running() const { return running_; }
    bool canJump() const { return canJump_; } // a first jump off the platform is allowed now
    int botsStarted() const { return next_; }
    bool countdownRunning() const { return countdownOn_; }
    float countdownLeft() const { return countdown_; }
    int place() const { return place_; }
    // The player's turn has come (or passed) and it has not jumped yet.
    bool playersTurn() const { return countdownOn_; }

  private:
    QueueTimings timings_;
    int bots_ = 0, place_ = 1, next_ = 0;
    float wait_ = 0, sinceBot_ = 0, countdown_ = 0;
    bool running_ = false, canJump_ = true, started_ = false;
    bool delayAfterPlayer_ = true, turnCame_ = false, countdownOn_ = false;
};

} // namespace GlassBridge

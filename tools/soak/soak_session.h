#pragma once
// One soak on a live game run: levels of the registered modes, each played by the mode's
// own random player, and the screens around them (results, revives, gifts, the rate popup,
// ads, the pause menu) gone through as a player would, every choice drawn from one seeded
// generator. Everything reaches the game through the driver's requests.
#include <string>

#include "app/host.h"
#include "engine/core/random.h"
#include "modes/kit/mode_registry.h"
#include "shell/mode/mode_contract.h"
#include "tools/soak/soak_tally.h"

namespace soak {

class Session {
  public:
    Session(app::Host& host, Tally& tally, uint64_t seed) : host_(host), tally_(tally), random_(seed) {}

    // Plays one level of that mode, from its set-up to the result and the screens after
    // it. False when the soak cannot go on (the fault is in the tally).
    bool playLevel(const Quorrel::kit::ModeEntry& entry, const std::string& name, uint64_t seed);

  private:
    enum class Screens { Clear, Busy, Stuck };

    eng::Json request(const eng::Json& req);
    bool click(const std::string& path);
    void frames(int n);
    double now() { return host_.engine().time().unscaledTime; }
    Quorrel::ModeGameState phase();
    bool popupsOpen() const;

    // Set up on that mode, Ready, nothing over it.
    bool toReady(const Quorrel::kit::ModeEntry& entry);
    // The pause menu in the middle of play: true when the player went home.
    bool pause();
    // One look at the shell's screens and one choice on the top one (or a few frames).
    // Records the result popup it sees in result_.
    Screens handleScreens(const eng::Json& state);
    Screens handleAd(const eng::Json& ads);
    // The player's choice for the popup on top, drawn once per opening.
    bool choose(const std::string& popup, float chance);
    bool clickFirst(std::initializer_list<const char*> paths);

    app::Host& host_;
    Tally& tally_;
    eng::Random random_;
    std::string decidedFor_; // the popup the current choice is for
    bool choice_ = false;
    int tries_ = 0; // clicks made on it that left it open
    bool adTapped_ = false;
    enum class Seen { None, Win, Loss } result_ = Seen::None;
    int revives_ = 0;
};

} // namespace soak

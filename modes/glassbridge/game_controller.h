#pragma once
// The glass-bridge match: builds the bridge (sixteen panels, a fresh tempered path each
// attempt), stands the player and the bots on the start platform, runs the queue with the
// player's turn countdown and the 30 s clock, and applies the rules of losing: a fall (a
// revive is offered once, back behind the last panel that held), a turn let run out and
// the time-out (no revive for either).
#include <array>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "modes/glassbridge/bridge_rules.h"
#include "modes/glassbridge/glassbridge_mode.h"
#include "modes/glassbridge/match_clock.h"
#include "modes/glassbridge/turn_queue.h"
#include "modes/kit/mode_sounds.h"
#include "shell/mode/mode_controller.h"

namespace eng {
class VirtualCamera;
}

namespace GlassBridge {

class CutSceneFollow;
class GlassItem;
class PlayerController;
class ShardPool;
class UiManager;

// What is under a point of the bridge: nothing (the chasm), a platform or a panel.
struct Support {
    enum class Kind { None, Start, Panel, Far } kind = Kind::None;
    int panel = -1;
    float top = 0; // m, world height of its surface
};

class GameController : public Quorrel::ModeController<GameController> {
  public:
    static constexpr Quorrel::ModeTraits kTraits{.offersRevive = true, .clock = Quorrel::ModeClock::Silent};
    static constexpr float kReportDelay = 2.5f; // s (real) from a fall to the loss
    static constexpr float kWinDelay = 1.5f;    // s (real) from the far platform to the win
    static constexpr float kWinTurn = 1;        // s to turn back to the bridge

    // --- authored
    Def def;
    const eng::SceneObject* templateCharacter = nullptr;
    eng::Vec3 playerPosition{0, 0, 0};
    std::vector<eng::Vec3> enemyPositions; // one bot each
    eng::Vec3 jumpPosition{0, 0, 0};       // the start platform's edge
    std::array<eng::Ref<GlassItem>, kPanelCount> panels;
    float startEdgeZ = 0, farEdgeZ = 0; // m, where the platforms end and begin
    float platformHalfWidth = 4;        // m
    eng::Ref<UiManager> ui;
    eng::Ref<CutSceneFollow> cutScene;
    eng::Ref<eng::VirtualCamera> virtualCamera;
    eng::Ref<ShardPool> shards;
    eng::Ref<Quorrel::kit::ModeSounds> sounds;

    // --- state
    eng::Ref<PlayerController> player;
    std::vector<eng::Ref<PlayerController>> aiCharacters; // the bots, in queue order
    bool isPlaying = false;
    bool isWin = false;
    bool isPlayerJumped = false;
    TurnQueue queue;
    MatchClock clock;

    // --- the contract's hooks
    void SetUpAttempt();
    void OnPlay();
    void OnRevive();
    void OnReset();
    void OnCheat();
    Quorrel::ModePlayer ReportedPlayer() const;
    void ReportMode(eng::Json& mode) const;

    // --- for the UI: the order display has gone, the queue and the clock start
    void CRStartGame();

    // --- for the contestants
    Support SupportUnder(const eng::Vec3& at) const;
    bool PanelThere(int index) const;
    bool canJump() const { return queue.canJump(); }
    float floorY() const { return -def.chasmDepth; }
    void Shatter(GlassItem& panel, PlayerController& who);
    void PlayerJumped();
    void PlayerFell();
    void PlayerFinished();

  protected:
    void onUpdate(float dt) override;

  private:
    void BuildBridge();
    void SpawnContestants();
    void TimeOut();
    void KillPlayerOnPlatform();
    void ResetCameras();
    eng::Routine ReportLater(bool win, bool canRevive, float seconds);

    std::vector<eng::Ref<PlayerController>> pool_; // every contestant made; reused each attempt
};

} // namespace GlassBridge

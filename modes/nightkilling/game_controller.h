#pragma once
// The night killing: the player's fighter and the opponents brawl with prop weapons in an
// arena that is lit and dark by turns. The night begins dark at the tap; surviving until
// the clock runs out wins, so does killing every opponent; being killed loses. Only the
// first of these counts. During a dark phase the darkness falls (NightEffect) and a pool
// of light follows the player (fakeLight); opponents show their bars and rings only near
// the player. Every new attempt puts the props back where the scene placed them.
//
// The arena's own work (placing and dressing the fighters, the clock, the camera pulling
// back as the player and the first opponent part, the result's delay) is the
// ArenaController's beside it; this controller is the mode's side of it (ArenaMode).
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "gameplay/arena/arena_controller.h"
#include "modes/kit/mode_sounds.h"
#include "modes/nightkilling/light_cycle.h"
#include "shell/mode/mode_controller.h"

namespace NightKilling {

class NightEffect;
class PlayerController;
class PropWeapon;

class GameController : public Quorrel::ModeController<GameController>, public Quorrel::Arena::ArenaMode {
  public:
    static constexpr Quorrel::ModeTraits kTraits{.clock = Quorrel::ModeClock::WithSound};
    static constexpr float kResetItemDelay = 0.1f;        // s the props are away at a new attempt
    static constexpr float kNoticeIn = 3, kNoticeOut = 1; // s, the opening message's fades
    static constexpr float kPhaseBannerSeconds = 1.2f;    // s "LIGHTS OUT" / "LIGHTS ON" shows

    // --- authored
    float gameDuration = 45; // s of night to survive
    eng::Ref<Quorrel::Arena::ArenaController> arena;
    float playerSpeed = 6; // m/s of the player's fighter (the template's is the opponents')
    // The player's fighter is harder to floor than an opponent (see PlayerController::Toughen).
    float playerBlowResistance = 60;     // N·s per unit of unpin
    float playerKnockOutDistance = 0.7f; // m
    eng::Color playerNameTagColor{1, 1, 1, 1}, enemyNameTagColor{1, 1, 1, 1};
    LightTimes lightTimes;
    eng::Ref<eng::SceneObject> propParent;       // its children are the prop weapons
    eng::Ref<eng::CanvasGroup> notificationText; // the opening message's panel
    eng::Ref<eng::CanvasGroup> phaseBanner;      // says which phase began
    eng::Ref<eng::Text> phaseBannerText;
    eng::Ref<eng::SceneObject> fakeLight; // the pool of light, shown in the dark
    eng::Ref<NightEffect> night;          // the darkness itself
    eng::Ref<Quorrel::kit::ModeSounds> sounds;
    eng::Vec2 yardSize{0, 0};     // m, x by z (for the driver: where a player can run)
    std::vector<eng::Vec2> cover; // where the crates and drums stand (x, z)

    // --- state
    std::vector<eng::Ref<PropWeapon>> listProps; // collected once
    // The phase: light (true) or dark, and its seconds left.
    bool toggleLight() const { return cycle_.light(); }
    float curLightRunTime() const { return cycle_.timeLeft(); }

    // --- the contract's hooks
    void SetUpAttempt(); // fighters placed, props put back, the light on, the message hidden
    void OnPlay();       // the message fades in and out, darkness falls
    Quorrel::ModePlayer ReportedPlayer() const;
    void ReportMode(eng::Json& mode) const;

    // --- ArenaMode
    Quorrel::Arena::FighterLook LookOf(Quorrel::Arena::PlayerType type, int index) override;
    Quorrel::ModeGameState ArenaPhase() const override { return Phase(); }
    // Play is over: the light comes back, and a fighter still standing cheers.
    void ArenaEnded() override;
    void ArenaWon() override { ReportWin(); }
    void ArenaLost() override { ReportLoss(false); }

    void TurnOnLight();
    void TurnOffLight();
    // A free weapon's place on the ground, or a random point of the running area when
    // every weapon is held.
    eng::Vec3 GetRandomWeaponPosition() const;
    PlayerController* player() const;
    bool playing() const;

  protected:
    void onUpdate(float dt) override;

  private:
    eng::Routine RoutineResetItem();
    void CollectProps();
    void ShowNotice();
    void ShowPhase(const char* text);
    void RevealEnemies();

    LightCycle cycle_;
    std::vector<std::string> names_; // this attempt's opponents
    bool propsCollected_ = false;
};

} // namespace NightKilling

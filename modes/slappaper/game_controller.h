#pragma once
// The slap scene's controller (see slappaper_mode.h): the camera's three shots, the two
// contestants dressed at each set-up, and the slap animated on the win.
#include "engine/core/object.h"
#include "engine/core/pool.h"
#include "gameplay/character/character.h"
#include "modes/kit/mode_sounds.h"
#include "modes/slappaper/slappaper_mode.h"
#include "shell/mode/mode_controller.h"

namespace SlapPaper {

using GameState = Quorrel::ModeGameState;

class SlapPaper_UiController;

class SlapPaper_GameController : public Quorrel::ModeController<SlapPaper_GameController> {
  public:
    static constexpr Quorrel::ModeTraits kTraits{};
    static constexpr const char* kPoolName = "SlapPaper";

    // The scene's spawn pool (the paper scraps of the slap); null when the scene is not loaded.
    static eng::SpawnPool* Pool();

    Def def;
    eng::Ref<eng::SceneObject> transCame1, transCame2, transCame3; // the three camera shots
    eng::Ref<eng::SceneObject> transMainCamera;
    eng::Ref<SlapPaper_UiController> ui;
    eng::Ref<Quorrel::kit::ModeSounds> sounds;

    // The slap itself (scene dressing the controller animates on the win).
    eng::Ref<Quorrel::Character> player;   // the player's contestant
    eng::Ref<Quorrel::Character> opponent; // the one whose tile lies on the ground
    eng::Ref<eng::SceneObject> playerTile; // the player's paper tile, held in the right hand
    eng::Ref<eng::SceneObject> targetTile; // the opponent's paper tile on the ground
    eng::Ref<eng::SceneObject> scrapTemplate;

    // --- the contract's hooks
    void SetUpAttempt(); // the first shot, the meter hidden, the two dressed, the tiles back
    void OnPlay();       // to the second shot, the hit button shown
    void OnReset();      // the scraps gone
    Quorrel::ModePlayer ReportedPlayer() const;
    void ReportMode(eng::Json& mode) const; // the shot, the camera, the hit button, the meter

    // The meter was tapped with the needle at angle degrees.
    void OnMeterStopped(float angle);
    int Shot() const { return shot_; } // 1, 2 or 3: the shot the camera is on or moving to

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    void moveCamera(const eng::SceneObject* shot, int number);
    void placeCamera(const eng::SceneObject* shot, int number);
    void dressContestants();
    void resetDressing();
    void playSlap();
    void impact();
    void despawnPool();

    int shot_ = 1;
    float stoppedAngle_ = 0;
    bool stopped_ = false;
    eng::Vec3 tileRest_{0, 0, 0};
    eng::Ref<eng::SceneObject> heldParent_;
    eng::Vec3 heldPosition_{0, 0, 0};
    eng::Quat heldRotation_{1, 0, 0, 0};
};

} // namespace SlapPaper

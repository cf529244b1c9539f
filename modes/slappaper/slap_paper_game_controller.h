#pragma once
// The slap scene's controller: a short timing gag that always wins. Tap to play sends the
// camera from the first shot to the second and shows the hit button; the hit button starts
// the meter; tapping the meter stops the needle, the camera cuts in to the third shot, the
// slap lands and the level is won at once, wherever the needle stopped.
#include "engine/core/object.h"
#include "engine/core/pool.h"
#include "gameplay/character/character.h"
#include "shell/game/mode_contract.h"

class SlapPaper_UiController;

namespace SlapPaper {

enum class GameState : int32_t { Loading = 0, Ready = 1, Play = 2, End = 3 };
const char* ToString(GameState state);

class SlapPaper_GameController : public eng::ComponentOf<SlapPaper_GameController>,
                                 public Quorrel::ModeStateReporter {
  public:
    static constexpr float kCameraMoveTime = 0.5f; // seconds from one shot to the next
    static constexpr const char* kPoolName = "SlapPaper";

    static SlapPaper_GameController* I() { return instance_.get(); }
    // The scene's spawn pool (the paper scraps of the slap); null when the scene is not loaded.
    static eng::SpawnPool* Pool();

    GameState gameState = GameState::Loading;
    eng::Ref<eng::SceneObject> transCame1, transCame2, transCame3; // the three camera shots
    eng::Ref<eng::SceneObject> transMainCamera;
    eng::Ref<SlapPaper_UiController> ui;

    // The slap itself (scene dressing the controller animates on the win).
    eng::Ref<Quorrel::Character> player;   // the player's contestant
    eng::Ref<Quorrel::Character> opponent; // the one whose tile lies on the ground
    eng::Ref<eng::SceneObject> playerTile; // the player's paper tile, held in the right hand
    eng::Ref<eng::SceneObject> targetTile; // the opponent's paper tile on the ground
    eng::Ref<eng::SceneObject> scrapTemplate;

    void Initialize();
    void StartGame();
    void Revive() {}
    void ResetGame();
    void OnCheat() {}
    // The meter was tapped with the needle at angle degrees.
    void OnMeterStopped(float angle);

    int Shot() const { return shot_; } // 1, 2 or 3: the shot the camera is on or moving to
    void ReportState(eng::Json& mode) const override;

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void moveCamera(const eng::SceneObject* shot, int number);
    void placeCamera(const eng::SceneObject* shot, int number);
    void dressContestants();
    void resetDressing();
    void playSlap();
    void impact();
    void despawnPool();

    static inline eng::Ref<SlapPaper_GameController> instance_;
    int shot_ = 1;
    float stoppedAngle_ = 0;
    bool stopped_ = false;
    eng::Vec3 tileRest_{0, 0, 0};
    eng::Ref<eng::SceneObject> heldParent_;
    eng::Vec3 heldPosition_{0, 0, 0};
    eng::Quat heldRotation_{1, 0, 0, 0};
    Quorrel::ModeEvents events_;
};

// Registers the "SlapPaper" scene with the shell.
void Register();

} // namespace SlapPaper

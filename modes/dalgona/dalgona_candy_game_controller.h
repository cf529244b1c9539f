#pragma once
// The candy mode's controller: the player drags a needle along the groove around the shape
// pressed into a sugar candy. Each groove piece the tip touches crumbles and fills the
// progress bar; 95 % of the groove wins. Touching the shape cracks the candy, and the third
// crack breaks it. The clock runs 30 s. No revive. Follows the mode contract
// (shell/game/mode_contract.h); reports to the driver through ReportState.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "modes/dalgona/dalgona_candy_candy_controller.h"
#include "modes/dalgona/dalgona_candy_game_sound.h"
#include "shell/game/mode_contract.h"

namespace Dalgona_Candy {

class DalgonaCandy_AimCursor;

enum class GameState : int32_t { Loading = 0, Ready = 1, Play = 2, End = 3 };
const char* ToString(GameState state);

// Authored values of the controller, and a pin for tests.
struct Options {
    static constexpr float timeLimit = 30;       // seconds
    static constexpr float warningAt = 6;        // seconds left when the clock warns
    static constexpr float winShare = 0.95f;     // of the groove's pieces
    static constexpr float returnSeconds = 0.3f; // the needle back to rest after a crack
    static constexpr float loseDelay = 1;        // seconds from the break to the loss
    static constexpr float winDelay = 1.5f;      // seconds from the win to its report
    static constexpr float candyPlaneX = 1.11f;  // the candy lies in the plane x = 1.11
    static constexpr int cracksToBreak = 3;
    static constexpr const char* tutorialKey = "ALREADY_SHOW_TUTORIAL_DALGONA_CANDY";
    // -1: a candy drawn at random at each set-up; otherwise always that one (tests).
    static inline int candyIndex = -1;
};

class DalgonaCandy_GameController : public eng::ComponentOf<DalgonaCandy_GameController>,
                                    public Quorrel::ModeStateReporter {
  public:
    static DalgonaCandy_GameController* I() { return instance_.get(); }

    // --- authored
    eng::Ref<eng::UIImage> myProgress;
    eng::Ref<eng::Text> TextProgress;
    std::vector<eng::Ref<eng::SceneObject>> cracks;
    std::vector<eng::Ref<DalgonaCandy_CandyController>> Candies;
    eng::Ref<DalgonaCandy_CandyController> currentCandy;
    eng::Ref<eng::SceneObject> transformPaperCutter; // the needle's tip
    eng::Ref<eng::SceneObject> transformBlade_Pivot; // the needle's body
    eng::Ref<eng::SceneObject> transformStartPoint;  // where the needle rests
    eng::Ref<eng::SceneObject> transformCamera;
    eng::Ref<eng::Camera> cameraMain;
    eng::Ref<eng::ParticleSystem> particle;
    eng::Ref<eng::SceneObject> handTutorial;
    eng::Ref<DalgonaCandy_GameSound> gameSound;
    eng::Ref<DalgonaCandy_AimCursor> aimCursor;

    // --- attempt
    GameState gameState = GameState::Loading;
    bool isPlaying = false;
    int totalPiece = 0;
    int currentPrice = 0; // pieces removed
    eng::Vec3 offset{0};  // pointer point minus the tip at the press
    float distance = 0;   // camera to the origin, metres
    bool isPress = false;
    bool canPress = true;
    bool alreadyShowTutorial = false;
    float timeLeft = 0; // seconds
    int candyIndex = -1;

    void Initialize();
    void StartGame();
    void Revive() {}
    void ResetGame();
    void OnCheat();

    // From the tip's trigger.
    void OnTouchPath(eng::SceneObject& piece);
    void OnTouchStar(const eng::Vec3& at);

    float Progress() const { return totalPiece > 0 ? float(currentPrice) / float(totalPiece) : 0; }
    int CrackCount() const { return currentCandy ? currentCandy->crackIndex + 1 : 0; }
    // Where the pointer's ray meets the candy's plane (metres).
    eng::Vec3 PointerOnCandy(eng::Vec2 pixels) const;

    void ReportState(eng::Json& mode) const override;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate(float dt) override;

  private:
    void RemovePiece(const eng::Vec3& at);
    void Crack(const eng::Vec3& at);
    void Win();
    void BreakCandy();
    void TurnNeedle();
    void ReturnNeedle();
    void SetProgress();
    eng::Routine CRClock();
    eng::Routine CRLoseAfter(float seconds, bool realTime);
    eng::Routine CRWinAfter(float seconds);
    void Report(bool won);

    static inline eng::Ref<DalgonaCandy_GameController> instance_;
    Quorrel::ModeEvents events_;
    bool warned_ = false;
    bool reported_ = false;
};

} // namespace Dalgona_Candy

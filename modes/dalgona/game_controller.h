#pragma once
// The candy mode's controller: each groove piece the needle's tip touches crumbles and
// fills the progress bar; winShare of the groove wins. Touching the shape cracks the
// candy, and the last crack breaks it. No revive; the cheat is taken in every build.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "modes/dalgona/candy_controller.h"
#include "modes/dalgona/dalgona_mode.h"
#include "modes/kit/mode_sounds.h"
#include "shell/mode/mode_controller.h"

namespace Dalgona_Candy {

using GameState = Quorrel::ModeGameState;

class DalgonaCandy_AimCursor;

class DalgonaCandy_GameController : public Quorrel::ModeController<DalgonaCandy_GameController> {
  public:
    static constexpr Quorrel::ModeTraits kTraits{.clock = Quorrel::ModeClock::Silent, .cheatAlways = true};

    // --- authored
    Def def;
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
    eng::Ref<Quorrel::kit::ModeSounds> sounds;
    eng::Ref<DalgonaCandy_AimCursor> aimCursor;

    // --- attempt
    bool isPlaying = false;
    int totalPiece = 0;
    int currentPrice = 0; // pieces removed
    eng::Vec3 offset{0};  // pointer point minus the tip at the press
    float distance = 0;   // camera to the origin, metres
    bool isPress = false;
    bool canPress = true;
    bool alreadyShowTutorial = false;
    int candyIndex = -1;

    // --- the contract's hooks
    void SetUpAttempt();                        // the needle at rest, a candy whole again, the progress at 0
    void OnReady();                             // the mode's music when the HUD is already up
    void OnPlay();                              // the clock, and the hand hint on the first play ever
    void OnReset();                             // no cut counts any more
    void OnCheat();                             // the groove cut but for its last piece
    Quorrel::ModePlayer ReportedPlayer() const; // the needle's tip; dead once the candy broke
    void ReportMode(eng::Json& mode) const;     // the candy, the cut, the cracks, the needle

    // From the tip's trigger.
    void OnTouchPath(eng::SceneObject& piece);
    void OnTouchStar(const eng::Vec3& at);

    float Progress() const { return totalPiece > 0 ? float(currentPrice) / float(totalPiece) : 0; }
    int CrackCount() const { return currentCandy ? currentCandy->crackIndex + 1 : 0; }
    bool Broken() const { return currentCandy && currentCandy->crackIndex >= def.cracksToBreak - 1; }
    // Where the pointer's ray meets the candy's plane (metres).
    eng::Vec3 PointerOnCandy(eng::Vec2 pixels) const;

  protected:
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
    eng::Routine CRLoseAfter(float seconds);
    eng::Routine CRWinAfter(float seconds);

    bool warned_ = false;
};

} // namespace Dalgona_Candy

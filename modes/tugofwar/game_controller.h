#pragma once
// The tug-of-war match (see tugofwar_mode.h): the two teams built on their slots at each
// set-up, the pull while it runs (a rope step every quarter second toward the stronger
// side, the bots re-rolled every second), the fall test on the front members, the haul and
// the result.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "modes/kit/mode_sounds.h"
#include "modes/tugofwar/pull_rules.h"
#include "modes/tugofwar/tugofwar_mode.h"
#include "shell/mode/mode_controller.h"

namespace eng {
class Random;
}

namespace TugOfWar {

class CameraFollow;
class PlayerController;
class UIManager;

using GameState = Quorrel::ModeGameState;

class GameController : public Quorrel::ModeController<GameController> {
  public:
    static constexpr Quorrel::ModeTraits kTraits{}; // no clock, no revive
    static constexpr float Fall_Y_Offset = 0.2f;    // m below the back member: a front member has gone

    // --- authored
    Def def;
    const eng::SceneObject* templatePlayer = nullptr;
    std::vector<eng::Ref<eng::SceneObject>> CharacterHolderLeft, CharacterHolderRight; // back to front
    eng::Ref<eng::SceneObject> MainRope, LeftRope, RightRope;
    eng::Ref<CameraFollow> MyCamera;
    eng::Ref<UIManager> ui;
    eng::Ref<Quorrel::kit::ModeSounds> sounds;

    // --- state
    eng::Ref<PlayerController> MyPlayer;
    bool isStarted = false;
    bool isEnd = false;
    std::vector<eng::Ref<PlayerController>> leftTeam, rightTeam; // in holder order
    eng::Vec3 ropeOriginPos{0, 0, 0};
    int playerSlot = -1;
    int winner = 0; // -1 the left team, +1 the right team, 0 none yet

    // --- the contract's hooks
    void SetUpAttempt(); // both teams on their slots, posed and still; the rope back
    void OnPlay();       // the pull starts
    void OnReset();
    Quorrel::ModePlayer ReportedPlayer() const;
    void ReportMode(eng::Json& mode) const; // the rope, both teams' power, the bar, who fell

    // The power button paid for a boost.
    void BoostPlayer();
    float TeamPower(const std::vector<eng::Ref<PlayerController>>& team);
    float RopeX() const;

  protected:
    void onCreate() override;
    void onDestroy() override;
    void onUpdate(float dt) override;

  private:
    void BuildTeam(const std::vector<eng::Ref<eng::SceneObject>>& holders, eng::SceneObject* rope,
                   std::vector<eng::Ref<PlayerController>>& team, size_t poolFrom, bool right);
    PlayerController* Member(size_t index);
    bool FrontFell(const std::vector<eng::Ref<PlayerController>>& team, float height) const;
    void TeamLost(bool left);
    void StepRope();
    int freshBib(eng::Random& random);

    std::vector<eng::Ref<PlayerController>> pool_; // every member made, reused each attempt
    std::vector<int> bibs_;                        // worn this attempt
    PullClock clock_;
    eng::TweenHandle ropeTween_;
    float lastLeftPower_ = 0, lastRightPower_ = 0; // the sums of the last rope step
};

} // namespace TugOfWar

#pragma once
// The shell of the game: starts the run, chooses and loads mode scenes over the resident
// scene "MainMenu", raises the mode events, settles wins and losses, and carries the small
// services modes call (clock, bot names and skins, tutorial freeze). One instance, on the
// resident scene, reached through GameManager::I(). Modes never see it: they reach it through
// shell/mode (the contract, the events, Shell()), which ShellModeServices answers. Split by topic:
// game_manager_startup.cpp (start-up, per-frame watches), _levels.cpp (level choice and scene loading),
// _results.cpp (wins, losses, claims), _services.cpp (what modes and screens call).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/record/user_data.h"
#include "data/store/record_store.h"
#include "data/tables/user_name.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "framework/core/event.h"
#include "framework/core/singleton.h"
#include "shell/mode/shell_events.h"

namespace Quorrel {

class GameManager : public eng::ComponentOf<GameManager>, public Orvane::SingletonMono<GameManager> {
  public:
    static constexpr const char* kSingletonName = "GameManager";

    // store: where the player record and the remote keys live (the preferences store).
    explicit GameManager(RecordStore* store = nullptr) : store_(store) {}

    // --- instance state
    // The mode row being played; null before the first load.
    const GamePlayConfig* curLevelData() const { return curLevelData_ ? &*curLevelData_ : nullptr; }
    void setCurLevelData(const GamePlayConfig& row) { curLevelData_ = row; }
    UserData userData;
    std::vector<UserName> userNames; // name-table rows in file order
    std::vector<std::string> names;  // the home row's names first, then the others'
    size_t homeNameCount = 0;        // how many of names are the home row's
    eng::Ref<eng::SceneObject> debugConsoleObject;
    eng::Scene* mainScene = nullptr;
    int32_t _countShowRemoveAds = -1;                // loads since the remove-ads offer
    std::optional<std::vector<int32_t>> levelActive; // shuffle bag of table indices
    std::vector<eng::Ref<eng::Canvas>> inGameCanvas;
    int32_t countBackToMain = 0; // loads left before the mode list shows again

    // --- run state
    static inline bool isLoad = false;      // the start-up sequence has finished
    static inline bool showListGame = true; // after the next load show the mode list, not the HUD
    // The mode events (shell/mode/shell_events.h), by the names the shell gives them.
    static inline Orvane::Event<>& onClickButtonTapToPlay = ShellEvents::onClickButtonTapToPlay;
    static inline Orvane::Event<>& onClickButtonRevive = ShellEvents::onClickButtonRevive;
    static inline Orvane::Event<>& onClickButtonRestartGame = ShellEvents::onClickButtonRestartGame;
    static inline Orvane::Event<>& loadSceneCompleted = ShellEvents::loadSceneCompleted;
    static inline Orvane::Event<>& onShowCheat = ShellEvents::onShowCheat;
    static inline Orvane::Event<>& onOutfitChanged = ShellEvents::onOutfitChanged;
    static inline ModeName currentMode = ModeName::RedLightGreenLight;
    static inline int32_t countCashReward = 0; // coin wins since the last watched coin ad
    static inline std::vector<int32_t> skinRandom = {12, 13, 14, 15, 16, 17, 18};
    static inline bool attChecked = false;

    // Puts the run state back to its start values (a new run in the same process).
    static void ResetRunState();

    // --- called by modes, through ShellModeServices
    void LoadingCompleted(std::function<void()> onShown = nullptr, std::function<void()> onHidden = nullptr);
    void LevelCompleted(bool canRevive);
    void LevelFailed(bool canRevive);
    void SetClock(float timeLeft, bool withSound);
    void StartTutorial();
    void FinishTutorial();
    std::vector<std::string> GetUsersName(int32_t size);
    std::string GetRandomUserName();
    int32_t GetRandomSkinForAi();
    static const Data::SkinConfig& GetPlayerSkin();
    // The player's record on the live shell; a fresh record (skin 13, outfit 0) while no
    // shell runs (previews, gameplay tests).
    static const UserData& PlayerData();
    static const Data::SkinConfig& GetRandomSkin();

    // --- level choice
    void CheckShowMenu();
    bool CheckIsNewModeUnlock() const;
    void LoadRandomLevelUnlocked();
    void LoadRandomLevel();
    void LoadLevel();
    void NextLevel();
    void OnClickButtonNextLevel() { NextLevel(); }
    void SelectGame(const GamePlayConfig& row);
    void LoadLevel_2(const GamePlayConfig& row);

    // --- called by screens
    void ShowModeLockedPopup(const GamePlayConfig& selected, const std::optional<GamePlayConfig>& fallback);
    void NewModeUnlocked(const GamePlayConfig& row);
    void OnClickButtonClaim(int32_t reward, int32_t multiply, std::function<void()> claimSuccess = nullptr);
    void OnClickButtonClaimMedal(int32_t reward, int32_t multiply);
    void OnClickButtonNoThanksUICompleted(int32_t reward);
    void OnClickButtonNoThanksMedalUICompleted(int32_t reward);
    bool CanCollectBadge() const;
    void ShowUnlockNextOutfit(std::function<void()> callback);
    void OnClickButtonRestartGame();
    void OnClickButtonPause();
    void PauseGame();
    void ResumeGame();
    void GoHome();
    void SetMusic(bool on);
    void SetSFX(bool on);
    void OnClickButtonCloseUINoInternet();
    void FindInGameCanvas();
    void ShowInGameCanvas();
    void HideInGameCanvas();
    void SaveUserData();
    void CheckAdsRemove();

    // The win count of the current mode (0 without a record).
    int32_t CurrentModeWins() const;
    bool IsLoadingScene() const;
    RecordStore* store() const { return store_; }

  protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate(float dt) override;

  private:
    void LoadUserData();
    void InitNameConfig();
    void GetMainScene();
    void ATTCheck();
    void CheckNetworkConnection();
    void CheckDebugKeys();
    void StartLoadScene(const std::string& sceneName);
    eng::Routine RoutineLoadScene(std::string sceneName);
    eng::Routine RoutineLoadingCompleted();
    eng::Routine RoutineCloseLevelCompletedPopup(float seconds);
    // A scene that can be loaded instead of a missing one, or nullopt.
    std::optional<size_t> FallbackRow(const std::string& missingScene) const;

    RecordStore* store_;
    std::optional<GamePlayConfig> curLevelData_;
    // What the mode last put on the clock since its scene was set up: the HUD opens after
    // the set-up and shows it then.
    std::optional<float> clockShown_;
    eng::RoutineHandle loadRoutine_;
    eng::RoutineHandle loadingCompletedRoutine_;
};

} // namespace Quorrel

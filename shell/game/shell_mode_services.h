#pragma once
// The shell's answers to what modes ask (ModeServices): the live game manager's, and the
// quiet defaults while there is none (a mode previewed or tested on its own). Install once
// at start-up with ModeServices::Set(&services); the services uninstall themselves when
// they go.
#include "shell/mode/mode_services.h"

namespace Quorrel {

class ShellModeServices : public ModeServices {
  public:
    ~ShellModeServices() override;

    void LoadingCompleted() override;
    void LevelCompleted(bool canRevive) override;
    void LevelFailed(bool canRevive) override;
    void SetClock(float timeLeft, bool withSound) override;
    void StartTutorial() override;
    void FinishTutorial() override;
    bool IsHudShown() const override;

    std::vector<std::string> GetUsersName(int32_t count) override;
    std::string GetRandomUserName() override;
    int32_t GetRandomSkinForAi() override;
    const Data::SkinConfigs& Skins() const override;

    int32_t PlayerSkinId() const override;
    int32_t PlayerOutfit() const override;
    bool FirstTimePlayingGame() const override;
    ModeName CurrentMode() const override;
    bool IsPlayed() const override;
    void MarkPlayed() override;
    int32_t GetInt(const std::string& key, int32_t fallback) const override;
    void SetInt(const std::string& key, int32_t value) override;

    void ShowRewardAds(std::function<void(bool)> callback, const std::string& location,
                       const std::string& placement) override;
    void ShowInterstitialAds(std::function<void()> then, const std::string& location) override;
};

} // namespace Quorrel

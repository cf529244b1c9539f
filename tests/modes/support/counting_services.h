/*
 * Sits between a mode and the services already installed: the constructor keeps a reference to
 * those and installs this object, and the destructor puts them back. Three reports raise a counter
 * on their way through; the other calls are plain forwards.
 */
#pragma once
// The shell's mode services with a count of what the mode reports (set-ups done, wins,
// losses), every call passed on to the services installed before it. Installed for its
// lifetime; make it after the run has started and drop it before the run.
#include "shell/mode/mode_services.h"

namespace testing_support {

class CountingServices : public Quorrel::ModeServices {
  public:
    // inner_ is bound before Set runs; in the other order it would refer to this object and every
    // forward would call itself without end.
    CountingServices() : inner_(Get()) { Set(this); }
    // Nested counters must go in reverse order of making, or an older one's services replace a
    // newer one still in use.
    ~CountingServices() override { Set(&inner_); }
    // A copy's destructor would reinstall the inner services while the first object is still meant
    // to count.
    CountingServices(const CountingServices&) = delete;
    CountingServices& operator=(const CountingServices&) = delete;

    // These count calls, not rounds: a result reported twice for one round adds two.
    int loadingCompleted = 0, completed = 0, failed = 0;
    int results() const { return completed + failed; }

    // The count goes up before the forward, so code reached from the inner call already sees it.
    void LoadingCompleted() override { ++loadingCompleted, inner_.LoadingCompleted(); }
    void LevelCompleted(bool canRevive) override { ++completed, inner_.LevelCompleted(canRevive); }
    void LevelFailed(bool canRevive) override { ++failed, inner_.LevelFailed(canRevive); }
    void SetClock(float timeLeft, bool withSound) override { inner_.SetClock(timeLeft, withSound); }
    void StartTutorial() override { inner_.StartTutorial(); }
    void FinishTutorial() override { inner_.FinishTutorial(); }
    bool IsHudShown() const override { return inner_.IsHudShown(); }
    std::vector<std::string> GetUsersName(int32_t count) override { return inner_.GetUsersName(count); }
    std::string GetRandomUserName() override { return inner_.GetRandomUserName(); }
    int32_t GetRandomSkinForAi() override { return inner_.GetRandomSkinForAi(); }
    const Data::SkinConfigs& Skins() const override { return inner_.Skins(); }
    int32_t PlayerSkinId() const override { return inner_.PlayerSkinId(); }
    int32_t PlayerOutfit() const override { return inner_.PlayerOutfit(); }
    bool FirstTimePlayingGame() const override { return inner_.FirstTimePlayingGame(); }
    ModeName CurrentMode() const override { return inner_.CurrentMode(); }
    bool IsPlayed() const override { return inner_.IsPlayed(); }
    void MarkPlayed() override { inner_.MarkPlayed(); }
    int32_t GetInt(const std::string& key, int32_t fallback) const override {
        return inner_.GetInt(key, fallback);
    }
    void SetInt(const std::string& key, int32_t value) override { inner_.SetInt(key, value); }
    void ShowRewardAds(std::function<void(bool)> callback, const std::string& location,
                       const std::string& placement) override {
        inner_.ShowRewardAds(std::move(callback), location, placement);
    }
    void ShowInterstitialAds(std::function<void()> then, const std::string& location) override {
        inner_.ShowInterstitialAds(std::move(then), location);
    }

  private:
    // Not owned: it must outlive this object, whose destructor still uses it.
    Quorrel::ModeServices& inner_;
};

} // namespace testing_support

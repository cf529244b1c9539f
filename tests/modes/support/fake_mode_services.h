#pragma once
// Mode services for a mode on its own (unit tests, benchmarks): the authored skin table,
// bot names, a first-game flag, preferences in memory, and a count of every call that
// reports to the shell. Installed for its lifetime.
#include <map>
#include <string>

#include "shell/mode/mode_services.h"

namespace testing_support {

class FakeModeServices : public Quorrel::ModeServices {
  public:
    explicit FakeModeServices(Data::SkinConfigs skins = Data::SkinConfigs::BuiltIn())
        : skins_(std::move(skins)) {
        Set(this);
    }
    ~FakeModeServices() override {
        if (&Get() == this) Set(nullptr);
    }
    FakeModeServices(const FakeModeServices&) = delete;
    FakeModeServices& operator=(const FakeModeServices&) = delete;

    int loadingCompleted = 0, completed = 0, failed = 0, tutorials = 0, tutorialsLifted = 0;
    bool lastCanRevive = false;
    float clock = -1;
    bool firstTime = false;
    std::map<std::string, int32_t> prefs;

    void LoadingCompleted() override { ++loadingCompleted; }
    void LevelCompleted(bool canRevive) override { ++completed, lastCanRevive = canRevive; }
    void LevelFailed(bool canRevive) override { ++failed, lastCanRevive = canRevive; }
    void SetClock(float timeLeft, bool) override { clock = timeLeft; }
    void StartTutorial() override { ++tutorials; }
    void FinishTutorial() override { ++tutorialsLifted; }
    const Data::SkinConfigs& Skins() const override { return skins_; }
    bool FirstTimePlayingGame() const override { return firstTime; }
    int32_t GetInt(const std::string& key, int32_t fallback) const override {
        auto it = prefs.find(key);
        return it == prefs.end() ? fallback : it->second;
    }
    void SetInt(const std::string& key, int32_t value) override { prefs[key] = value; }
    int results() const { return completed + failed; }

  private:
    Data::SkinConfigs skins_;
};

} // namespace testing_support

#pragma once
// The framework's default game record (coins, level, skin unlocks) kept by the framework
// save manager under "GameDataSave". The game's own flow keeps its state in UserData and
// does not read this record.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "framework/core/save_data.h"
#include "framework/core/singleton.h"

namespace Orvane {

struct UnlockInfo {
    int32_t Id = 0;
    bool IsUnlocked = false;
    int32_t AdsCount = 0;
};

struct GameDataSave {
    int32_t Coin = 0;
    int32_t CurrentLevel = 0;
    std::vector<UnlockInfo> SkinUnlocks;
};

class GameData : public eng::ComponentOf<GameData>, public SingletonMono<GameData>, public ISaveData {
  public:
    static constexpr const char* kSingletonName = "GameData";
    static constexpr const char* kSaveKey = "GameDataSave";

    GameDataSave data;

    int32_t Coin() const { return data.Coin; }
    void SetCoin(int32_t coin);
    void Save() { DataChanged = true; }
    // Marks the record changed and asks the save manager to write it now.
    void SaveImmediate();
    // False when that skin is already unlocked.
    bool UnlockSkin(int32_t id);
    // False when unlocked; else counts one more watched ad for it.
    bool UnlockSkinAds(int32_t id);

    std::string GetData() const override;
    // Empty text starts a new record; text that is not a record is logged and starts one too.
    void SetData(const std::string& json) override;

  protected:
    // The save manager outlives scenes: a destroyed record leaves it.
    void onDestroy() override;

  private:
    UnlockInfo& skin(int32_t id);
};

} // namespace Orvane

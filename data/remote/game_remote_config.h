#pragma once
// The game's own remote keys: whether levels are drawn without the mode list, whether
// interstitials run, whether to ask for a rating, the mode order, and how often the mode
// list comes back. Restored from the record store at start-up; changed when fetched
// values are activated (the remote-configuration service, which this extends).
#include <map>
#include <string>

#include "data/store/record_store.h"
#include "framework/cloud/remote_config_service.h"

class GameRemoteConfig : public Orvane::CloudService::RemoteConfigService {
  public:
    // store: where the five values are kept (the run's record store).
    explicit GameRemoteConfig(RecordStore* store = nullptr) : store_(store) {}
    GameRemoteConfig(const GameRemoteConfig& o) : RemoteConfigService(o), store_(o.store_) {}
    std::unique_ptr<eng::Component> clone() const override {
        return std::make_unique<GameRemoteConfig>(*this);
    }

    static constexpr const char* MODE_NO_MENU = "no_menu";
    static constexpr const char* USE_INTER_ADS = "use_inter_ads";
    static constexpr const char* SHOW_RATE_POPUP = "show_rate_popup";
    static constexpr const char* MODE_SORT = "mode_sort";
    static constexpr const char* BACK_TO_MAIN = "back_to_main";

    // Levels drawn at random among unlocked modes, and every win pays coins.
    static inline bool NoMenu = true;
    // Interstitials run and the remove-ads offer is shown.
    static inline bool UseInterAds = true;
    // The rate request may follow an outfit gift.
    static inline bool ShowRatePopup = true;
    // Mode order and badge thresholds ("glass;3;redlight;0").
    static inline std::string ModeSort;
    // 0: the mode list returns only when a mode can be unlocked; 1: on every load;
    // n > 1: on every (floor(n) + 1)th load.
    static inline double BackToMain = 1;

    // Restores the five values; missing keys give the defaults above. The store holds the
    // booleans as ints (true when > 0), the sort string as a string and BackToMain as an int.
    static void LoadSave(RecordStore& store);
    // Fetched values by key, as text. For each of the five keys present: parse, set the
    // field, write it back (booleans as 1/0, BackToMain truncated to an int). A value that
    // does not parse is logged and leaves field and store as they were.
    static void UpdateGameParams(const std::map<std::string, std::string>& fetched, RecordStore& store);
    // The defaults above (tests and a fresh run).
    static void ResetToDefaults();

    // Restores the saved values, then hands the (empty) defaults on.
    void SetupDefaultConfig(std::map<std::string, std::string> defaults) override;
    // The framework's keys first, then the five keys the server sent.
    void UpdateGameParams() override;

  private:
    RecordStore* store_ = nullptr;
};

// GameManager: the start-up sequence, the record and name table, and the per-frame watches
// (connection, debug keys).
#include <memory>

#include "data/remote/game_remote_config.h"
#include "data/store/memory_store.h"
#include "data/tables/sort_string.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "framework/ads/ads_manager.h"
#include "framework/analytics/tracking_manager.h"
#include "framework/core/utility.h"
#include "framework/ui/canvas_manager.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "shell/game/screen_hooks.h"
#include "shell/game/sound_hooks.h"

namespace Quorrel {

using Orvane::UI::CanvasManager;

namespace {

constexpr float kNoInternetGrace = 5; // real seconds after start before the watch reports
constexpr float kATTDelay = 1;        // seconds before the tracking-permission request
constexpr const char* kDebugModeSort =
    "redlight;0;glass;0;dalgona;1;night;5;tug;10;mission;15;marble;20;final;25;roulette;30;crocodile;35";

// A record store for a shell made without one (tests of single operations).
RecordStore& memoryStore() {
    // Created on first use and shared by the managers that were given no store, so one can see
    // what another saved.
    static MemoryStore store;
    return store;
}

} // namespace

// Part of this state, showListGame and countCashReward for example, is static and outlives a
// manager, so a new one must put it back by hand.
void GameManager::ResetRunState() {
    isLoad = false;
    showListGame = true;
    currentMode = ModeName::RedLightGreenLight;
    countCashReward = 0;
    skinRandom = {12, 13, 14, 15, 16, 17, 18};
    attChecked = false;
    ScreenFlags::homeMenuNeedUpdate = false;
    ScreenFlags::homeMenuNeedRefreshList = false;
    ScreenFlags::skinPopupIsNeedUpdate = false;
}

void GameManager::onCreate() {
    // Has to be settled before onStart, which reads both the remote keys and the player's record
    // through store_.
    if (!store_) store_ = &memoryStore();
    ResetRunState();
}

// The order matters: tables load before they are sorted and before the player's record is matched
// to them, the remote keys load before ModeSort and BackToMain are read, and the record is ready
// before a level is chosen.
void GameManager::onStart() {
    engine().time().targetFrameRate = 60;
    GlobalInfo::LoadConfigs(eng::Resources::global().assetRoot());
    CanvasManager::Init(GlobalInfo::DefaultUIPart, GlobalInfo::LoadingPopup);
    GameRemoteConfig::LoadSave(*store_);
    if (ParseConfigSortMode(GlobalInfo::GamePlayConfigs, GameRemoteConfig::ModeSort))
        ScreenFlags::homeMenuNeedRefreshList = true;
    GetMainScene();
    InitNameConfig();
    LoadUserData();
    // CheckShowMenu leaves the counter alone during the first play. With BackToMain above 1, the
    // first check afterwards uses up this 1 and hides the menu, and the next one shows it.
    if (userData.firstTimePlayingGame()) countBackToMain = 1;
    SoundHooks::Get().Init();
    ATTCheck();
    if (GameRemoteConfig::NoMenu || GameRemoteConfig::BackToMain == 0)
        LoadRandomLevelUnlocked();
    else
        LoadLevel();
    if (auto* ads = Orvane::Ads::AdsManager::I()) ads->ShowBanner();
    isLoad = true;
}

void GameManager::GetMainScene() {
    for (const auto& s : engine().scenes().loaded())
        if (s->name() == "MainMenu") mainScene = s.get();
}

void GameManager::InitNameConfig() {
    NameTable table = NameTable::Load(eng::Resources::global().assetRoot());
    userNames = std::move(table.userNames);
    names = std::move(table.names);
    homeNameCount = table.homeNameCount;
}

void GameManager::LoadUserData() {
    userData = UserData::LoadOrNew(*store_);
    // Set after the assignment above, which replaces the whole record. The handler captures this
    // manager, so the record must not be saved through it once the manager is gone.
    userData.SetSaveHandler([this] { SaveUserData(); });
    userData.LoadMore(GlobalInfo::GamePlayConfigs, GlobalInfo::SkinConfigs);
}

void GameManager::SaveUserData() {
    userData.SaveData(*store_, UserData::kSaveKey);
}

// Asks at most once until ResetRunState clears the flag. The delay runs on the tracking manager,
// and the Ref covers that manager disappearing before it ends.
void GameManager::ATTCheck() {
    if (attChecked) return;
    attChecked = true;
    auto* tracking = Orvane::Analytics::TrackingManager::I();
    if (!tracking) return;
    eng::Ref<Orvane::Analytics::TrackingManager> ref(tracking);
    tracking->startRoutine(Orvane::Utility::CRDelayFunction(kATTDelay, [ref] {
        if (auto* t = ref.get()) t->RequestATTracking();
    }));
}

void GameManager::onUpdate(float) {
    CheckNetworkConnection();
    CheckDebugKeys();
}

// Runs each frame, so a popup closed while the check still reports no connection is pushed again.
// The shown test keeps copies from piling up.
void GameManager::CheckNetworkConnection() {
    if (engine().time().realtimeSinceStartup() <= kNoInternetGrace) return;
    if (Orvane::Utility::DelayHasInternet()) return;
    if (CanvasManager::IsSpecificUIShown(GlobalInfo::NoInternetPopup)) return;
    CanvasManager::Push(GlobalInfo::NoInternetPopup);
}

void GameManager::OnClickButtonCloseUINoInternet() {
    CanvasManager::Pop(GlobalInfo::NoInternetPopup);
}

// Hardware keys change the running game's remote keys (not stored).
void GameManager::CheckDebugKeys() {
    const eng::Input& in = engine().input();
    if (in.keyDown("1")) {
        GameRemoteConfig::NoMenu = !GameRemoteConfig::NoMenu;
        eng::log::info(" GameRemoteConfig.NoMenu: {}", GameRemoteConfig::NoMenu ? "True" : "False");
    }
    if (in.keyDown("2")) {
        // Takes effect when ParseConfigSortMode next runs, which during play is when a load ends
        // with the home menu.
        GameRemoteConfig::ModeSort = kDebugModeSort;
        eng::log::info("GameRemoteConfig.ConfigMode: {}", GameRemoteConfig::ModeSort);
    }
    // Picks one case of CheckShowMenu each: key 3 shows the menu only for an unlockable mode, key
    // 4 shows it whenever asked, and key 5 leaves five calls between showings.
    const struct {
        const char* key;
        double value;
    } backToMain[] = {{"3", 0}, {"4", 1}, {"5", 5}};
    for (const auto& k : backToMain)
        if (in.keyDown(k.key)) {
            GameRemoteConfig::BackToMain = k.value;
            eng::log::info("G GameRemoteConfig.BackToMain: {}", GameRemoteConfig::BackToMain);
        }
}

} // namespace Quorrel

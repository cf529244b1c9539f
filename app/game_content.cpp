#include "app/game_content.h"

#include "app/driver_ads.h"
#include "app/driver_shell.h"
#include "app/host.h"
#include "data/store/prefs_store.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/net/reachability.h"
#include "engine/ui/ui_system.h"
#include "framework/ads/ads_manager.h"
#include "framework/core/main_thread_dispatcher.h"
#include "framework/core/utility.h"
#include "platform/ads/local_mediation_sdk.h"
#include "shell/game/game_ads.h"
#include "shell/game/game_manager.h"
#include "shell/game/game_tracking.h"
#include "ui/screens/shell_screens.h"
#include "ui/stack/canvas_manager.h"

namespace app {

namespace {

constexpr const char* kDeviceIdKey = "device_udid";

// Authored values of the resident scene's ads manager.
constexpr bool kAdsShowLoadingCover = true;  // the system loading cover behind a rewarded ad
constexpr bool kAdsInterstitialForReward = false; // until remote configuration says otherwise

// A persisted random identifier, made once per data folder.
std::string deviceId(eng::Prefs& prefs) {
    std::string id = prefs.getString(kDeviceIdKey);
    if (!id.empty()) return id;
    eng::Random r(eng::Random::global().next() ^ (uint64_t{eng::Random::global().next()} << 32));
    id = fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:08x}{:04x}", r.next(), r.next() & 0xffff, r.next() & 0xffff,
                     r.next() & 0xffff, r.next(), r.next() & 0xffff);
    prefs.setString(kDeviceIdKey, id);
    return id;
}

} // namespace

void registerGameSettings(eng::Settings& settings) { Orvane::Ads::AdsManager::RegisterSettings(settings); }

void registerGameContent(Host& host) {
    RecordStore* store = &host.keep(std::make_unique<PrefsStore>(host.prefs()));
    host.engine().addSystem(&host.keep(std::make_unique<eng::UISystem>(host.engine())));

    Orvane::Utility::Reset();
    Orvane::MainThreadDispatcher::Clear();
    Orvane::Utility::SetDataFolder(host.dataDir().path());
    eng::Prefs* prefs = &host.prefs();
    Orvane::Utility::SetDeviceIdSource([prefs] { return deviceId(*prefs); });
    setNetwork(host.options().network);

    // The ad-mediation SDK: the local test network, as the settings describe it.
    host.keep(std::make_unique<platform::ads::LocalMediationSdk>(
        host.engine(), platform::ads::LocalAdNetworkDef::FromSettings(eng::Settings::global())));

    Quorrel::RegisterShellScreens();
    // The resident scene: the UI stack's canvas, the shell and the framework services.
    // The ads manager starts before the shell, whose start-up asks for the banner.
    eng::SceneRegistry::global().add("MainMenu", 1, [store](eng::Scene& scene) {
        scene.create("UICanvas")->add<Orvane::UI::CanvasManager>();
        GameAds* ads = scene.create("AdsManager")->add<GameAds>(store);
        ads->CurrentConfig = Orvane::Ads::BaseAdapterConfig::FromSettings(eng::Settings::global());
        ads->_ShowSimpleLoadingScreen = kAdsShowLoadingCover;
        ads->_UseInterstitialForRewardAd = kAdsInterstitialForReward;
        scene.create("GameManager")->add<Quorrel::GameManager>(store);
        scene.create("TrackingManager")->add<GameTracking>();
        scene.create("MainThreadDispatcher")->add<Orvane::MainThreadDispatcher>();
    });
    addShellCommands(host.driver(), host.engine(), [&host] { host.frame(); });
    addAdsCommands(host.driver(), [&host] { host.frame(); });
}

void setNetwork(NetworkMode mode) {
    switch (mode) {
    case NetworkMode::Online: Orvane::Utility::SetReachability([] { return true; }); break;
    case NetworkMode::Offline: Orvane::Utility::SetReachability([] { return false; }); break;
    case NetworkMode::Auto: Orvane::Utility::SetReachability(eng::hasNetworkInterface); break;
    }
}

void startGame(Host& host) {
    eng::Scene* resident = host.engine().scenes().loadImmediate("MainMenu");
    host.engine().scenes().setResident(resident);
}

} // namespace app

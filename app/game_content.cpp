#include "app/game_content.h"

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
#include "modes/dalgona/dalgona_scene.h"
#include "shell/game/game_ads.h"
#include "shell/game/game_manager.h"
#include "shell/game/game_tracking.h"
#include "ui/screens/shell_screens.h"
#include "ui/stack/canvas_manager.h"

namespace app {

namespace {

constexpr const char* kDeviceIdKey = "device_udid";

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

    Quorrel::RegisterShellScreens();
    Dalgona_Candy::Register();
    // The resident scene: the UI stack's canvas, the shell and the framework services.
    eng::SceneRegistry::global().add("MainMenu", 1, [store](eng::Scene& scene) {
        scene.create("UICanvas")->add<Orvane::UI::CanvasManager>();
        scene.create("GameManager")->add<Quorrel::GameManager>(store);
        scene.create("AdsManager")->add<GameAds>(store);
        scene.create("TrackingManager")->add<GameTracking>();
        scene.create("MainThreadDispatcher")->add<Orvane::MainThreadDispatcher>();
    });
    addShellCommands(host.driver(), host.engine(), [&host] { host.frame(); });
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

#include "app/game_content.h"

#include "app/driver_shell.h"
#include "app/host.h"
#include "data/store/prefs_store.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/net/reachability.h"
#include "engine/ui/ui_system.h"
#include "framework/ads/ads_manager.h"
#include "framework/core/main_thread_dispatcher.h"
#include "framework/core/utility.h"
#include "platform/review/in_app_review.h"
#include "platform/url/url_opener.h"
#include "shell/game/game_ads.h"
#include "shell/game/game_iap.h"
#include "shell/game/game_manager.h"
#include "shell/game/game_tracking.h"
#include "shell/game/global_info.h"
#include "shell/sound/audio_manager.h"
#include "shell/sound/shell_sound_hooks.h"
#include "shell/sound/sound_controller.h"
#include "shell/sound/sound_set.h"
#include "ui/screens/cheat_menu.h"
#include "ui/screens/rate_popup.h"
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

// With --cheats: opens the developer menu once the start-up sequence has finished.
class CheatEntry : public eng::ComponentOf<CheatEntry> {
protected:
    void onUpdate(float) override {
        if (!Quorrel::GameManager::isLoad) return;
        if (!Orvane::UI::CanvasManager::IsSpecificUIShown(Quorrel::GlobalInfo::CheatMenu))
            Orvane::UI::CanvasManager::Push(Quorrel::GlobalInfo::CheatMenu);
        eng::destroy(this);
    }
};

} // namespace

void registerGameSettings(eng::Settings& settings) {
    Orvane::Ads::AdsManager::RegisterSettings(settings);
    Orvane::IAP::IAPManager::RegisterSettings(settings);
    Platform::InAppReview::RegisterSettings(settings);
    Quorrel::RatePopup::RegisterSettings(settings);
}

void registerGameContent(Host& host) {
    RecordStore* store = &host.keep(std::make_unique<PrefsStore>(host.prefs()));
    host.engine().addSystem(&host.keep(std::make_unique<eng::UISystem>(host.engine())));
    // Headless and offscreen runs mix into the null device: same sounds, nothing played.
    const bool silent = host.options().headless || host.options().offscreen;
    host.keep(std::make_unique<eng::AudioSystem>(
        host.engine(), eng::AudioSystemDef{.backend = silent ? eng::AudioBackend::Null : eng::AudioBackend::Auto}));
    // Synthesized once per process; a second host in the same process reuses the clips.
    if (!eng::AudioClips::global().has("music_loop")) Quorrel::AddSoundSet(eng::AudioClips::global());
    Quorrel::SoundHooks::Set(&host.keep(std::make_unique<Quorrel::ShellSoundHooks>()));

    Orvane::Utility::Reset();
    Orvane::MainThreadDispatcher::Clear();
    Orvane::Utility::SetDataFolder(host.dataDir().path());
    eng::Prefs* prefs = &host.prefs();
    Orvane::Utility::SetDeviceIdSource([prefs] { return deviceId(*prefs); });
    setNetwork(host.options().network);
    // Links open in the system's browser or mail client only when a player can see them.
    const bool windowed = !host.options().headless && !host.options().offscreen;
    Platform::UrlOpener::SetMode(windowed ? Platform::UrlOpenMode::System : Platform::UrlOpenMode::LogOnly);

    Quorrel::RegisterShellScreens();
    // The resident scene: the UI stack's canvas, the shell and the framework services.
    const bool cheats = host.options().cheats;
    eng::SceneRegistry::global().add("MainMenu", 1, [store, cheats](eng::Scene& scene) {
        scene.create("UICanvas")->add<Orvane::UI::CanvasManager>();
        scene.create("GameManager")->add<Quorrel::GameManager>(store);
        Quorrel::BuildAudioManager(scene);
        Quorrel::BuildSoundController(scene, store);
        scene.create("AdsManager")->add<GameAds>(store);
        scene.create("TrackingManager")->add<GameTracking>();
        scene.create("MainThreadDispatcher")->add<Orvane::MainThreadDispatcher>();
        scene.create("IAPManager")->add<GameIAP>(store);
        if (cheats) scene.create("CheatEntry")->add<CheatEntry>();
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

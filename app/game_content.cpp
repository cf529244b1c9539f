#include "app/game_content.h"

#include <algorithm>
#include <cctype>
#include <future>
#include <random>

#include "app/driver_ads.h"
#include "app/driver_promo.h"
#include "app/driver_shell.h"
#include "app/host.h"
#include "app/product.h"
#include "data/remote/game_remote_config.h"
#include "data/store/prefs_store.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/net/reachability.h"
#include "engine/net/web_requests.h"
#include "engine/physics/physics_world.h"
#include "engine/pointer/world_pointer.h"
#include "engine/render/components.h"
#include "engine/ui/ui_system.h"
#include "framework/ads/ads_manager.h"
#include "framework/cloud/cloud_service_instance.h"
#include "framework/cloud/push_messaging.h"
#include "framework/core/main_thread_dispatcher.h"
#include "framework/core/player_filter.h"
#include "framework/core/player_prefs.h"
#include "framework/core/utility.h"
#include "framework/promo/orvane_promo_manager.h"
#include "framework/ui/canvas_manager.h"
#include "gameplay/character/avatar_template.h"
#include "gameplay/effects/effect_templates.h"
#include "platform/ads/local_mediation_sdk.h"
#include "platform/attribution/local_attribution.h"
#include "platform/cloud/local_cloud.h"
#include "platform/device/network_kind.h"
#include "platform/local/local_files.h"
#include "platform/review/in_app_review.h"
#include "platform/url/url_opener.h"
#include "shell/game/game_ads.h"
#include "shell/game/game_iap.h"
#include "shell/game/game_manager.h"
#include "shell/game/game_tracking.h"
#include "shell/game/global_info.h"
#include "shell/game/orvane_game_manager.h"
#include "shell/game/shell_mode_services.h"
#include "shell/game/shell_sound_hooks.h"
#include "shell/sound/audio_manager.h"
#include "shell/sound/sound_controller.h"
#include "shell/sound/sound_set.h"
#include "ui/screens/boot_screen.h"
#include "ui/screens/cheat_menu.h"
#include "ui/screens/rate_popup.h"
#include "ui/screens/shell_screens.h"

namespace app {

namespace {

constexpr const char* kDeviceIdKey = "device_udid";
constexpr const char* kDeviceIdFile = "device_udid"; // in the data folder, beside the store
constexpr const char* kRemoteConfigUrl = "remote_config_url";
constexpr const char* kRemoteConfigTimeout = "remote_config_timeout_seconds";
constexpr const char* kRemoteConfigMaxBytes = "remote_config_max_bytes";
constexpr const char* kConversionData = "attribution_conversion_data";
constexpr const char* kStoreUrl = "attribution_store_url";

// Undoes the run's service installs when the kept services go away.
struct ServiceInstalls {
    ~ServiceInstalls() {
        Orvane::PlayerPrefs::SetStore(nullptr);
        Orvane::CloudService::CloudServiceInstance::Reset();
    }
};

// Draws for the stand-ins' identifiers: repeatable with --seed, and apart from the game's
// own random sequence so they never shift it.
std::function<uint32_t()> idRandom(Host& host) {
    const Options& o = host.options();
    auto r = std::make_shared<eng::Random>(o.seedGiven ? o.seed ^ 0x1d5eed1d5eedull : std::random_device{}());
    return [r] { return r->next(); };
}

void addPlatformServices(Host& host) {
    const eng::Settings& settings = eng::Settings::global();
    host.keep(std::make_unique<eng::WebRequests>(host.engine(),
                                                 eng::WebRequestsDef{.userAgent = product::kUserAgent}));
    platform::LocalCloudDef cloud;
    cloud.dataFolder = host.dataDir().path();
    cloud.remoteConfigUrl = settings.getString(kRemoteConfigUrl);
    cloud.fetchTimeoutSeconds = settings.getFloat(kRemoteConfigTimeout, 15);
    cloud.fetchMaxBytes =
        static_cast<size_t>(std::max(1024, settings.getInt(kRemoteConfigMaxBytes, 1 << 20)));
    const std::function<uint32_t()> random = idRandom(host);
    cloud.random = random;
    platform::setCloudSdk(
        &host.keep(std::make_unique<platform::LocalCloud>(host.engine(), std::move(cloud))));
    platform::LocalAttributionDef attribution;
    attribution.dataFolder = host.dataDir().path();
    attribution.conversionData = settings.getString(kConversionData);
    attribution.storeUrl = settings.getString(kStoreUrl);
    attribution.random = random;
    platform::setAttributionSdk(
        &host.keep(std::make_unique<platform::LocalAttribution>(host.engine(), std::move(attribution))));
}

// Authored values of the resident scene's ads manager.
constexpr bool kAdsShowLoadingCover = true;       // the system loading cover behind a rewarded ad
constexpr bool kAdsInterstitialForReward = false; // until remote configuration says otherwise

// A persisted random identifier, made once per data folder. The framework's save files
// are scrambled with it, so a new one would make them unreadable: it is kept in the store
// and in a file of its own, and a store that had to start anew finds it in the file.
std::string deviceId(eng::Prefs& prefs, const std::string& idFile) {
    std::string kept = eng::readFile(idFile).value_or("");
    while (!kept.empty() && std::isspace(static_cast<unsigned char>(kept.back())))
        kept.pop_back();
    if (!platform::isStoredIdText(kept)) kept.clear();
    std::string id = prefs.getString(kDeviceIdKey);
    if (id.empty()) id = kept;
    if (id.empty()) {
        eng::Random r(eng::Random::global().next() ^ (uint64_t{eng::Random::global().next()} << 32));
        id = fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:08x}{:04x}", r.next(), r.next() & 0xffff,
                         r.next() & 0xffff, r.next() & 0xffff, r.next(), r.next() & 0xffff);
    }
    if (prefs.getString(kDeviceIdKey) != id) prefs.setString(kDeviceIdKey, id);
    if (kept != id && !eng::writeFileAtomic(idFile, id + "\n"))
        eng::log::warn("Cannot write {}; the device identifier is kept in the store only", idFile);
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
    Orvane::OrvanePlayerFilter::RegisterSettings(settings);
    Orvane::Analytics::TrackingManager::RegisterSettings(settings);
    settings.setDefault(kRemoteConfigUrl, "");
    settings.setDefault(kRemoteConfigTimeout, 15.0);
    settings.setDefault(kRemoteConfigMaxBytes, 1 << 20);
    settings.setDefault(kConversionData, "");
    settings.setDefault(kStoreUrl, "https://play.google.com/store/apps/details?id={id}");
    platform::DeviceNetwork::RegisterSettings(settings);
    Orvane::Promo::OrvanePromoManager::RegisterSettings(settings);
    Orvane::IAP::IAPManager::RegisterSettings(settings);
    platform::InAppReview::RegisterSettings(settings);
    Quorrel::RatePopup::RegisterSettings(settings);
}

void registerGameContent(Host& host) {
    RecordStore* store = &host.keep(std::make_unique<PrefsStore>(host.prefs()));
    auto& ui = host.keep(std::make_unique<eng::UISystem>(host.engine()));
    // Name tags and world canvases project through the scene's main camera; with none they hide.
    ui.setViewProjection([] {
        const eng::Camera* camera = eng::Camera::main();
        return camera ? camera->viewProjection() : eng::Mat4(0.0f);
    });
    host.engine().addSystem(&ui);
    ui.setDrawing(!host.options().headless); // nothing draws a headless run's UI
    // Presses on colliders in the world (after the UI, which takes its presses first).
    host.keep(std::make_unique<eng::WorldPointer>(host.engine()));
    // Headless and offscreen runs play into the null device: the same sounds keep time, and
    // as no one hears them none is mixed.
    const bool silent = host.options().headless || host.options().offscreen;
    // The engine systems every mode scene runs on.
    host.keep(std::make_unique<eng::PhysicsWorld>(host.engine()));
    host.keep(std::make_unique<eng::AnimationSystem>(host.engine()));
    host.keep(std::make_unique<eng::AudioSystem>(
        host.engine(),
        eng::AudioSystemDef{.backend = silent ? eng::AudioBackend::Null : eng::AudioBackend::Auto,
                            .heard = !silent}));
    // Made once per process (a second host in the same process reuses the clips), on a
    // thread of its own: the first frames show no sound.
    if (!eng::AudioClips::global().has("music_loop"))
        eng::AudioClips::global().addLater(std::async(std::launch::async, Quorrel::SoundSet));
    Quorrel::SoundHooks::Set(&host.keep(std::make_unique<Quorrel::ShellSoundHooks>()));
    // What modes ask of the shell.
    Quorrel::ModeServices::Set(&host.keep(std::make_unique<Quorrel::ShellModeServices>()));

    Orvane::Utility::Reset();
    Orvane::MainThreadDispatcher::Clear();
    Orvane::CloudService::CloudServiceInstance::Reset();
    host.keep(std::make_unique<ServiceInstalls>());
    Orvane::PlayerPrefs::SetStore(&host.prefs());
    addPlatformServices(host);
    Orvane::Utility::SetDataFolder(host.dataDir().path());
    eng::Prefs* prefs = &host.prefs();
    Orvane::Utility::SetDeviceIdSource(
        [prefs, idFile = host.dataDir().file(kDeviceIdFile)] { return deviceId(*prefs, idFile); });
    setNetwork(host.engine(), host.options().network);
    platform::DeviceNetwork::LoadFromSettings(eng::Settings::global());

    // The ad-mediation SDK: the local test network, as the settings describe it.
    host.keep(std::make_unique<platform::ads::LocalMediationSdk>(
        host.engine(), platform::ads::LocalAdNetworkDef::FromSettings(eng::Settings::global())));
    // Links open in the system's browser or mail client only when a player can see them.
    const bool windowed = !host.options().headless && !host.options().offscreen;
    platform::UrlOpener::SetMode(windowed ? platform::UrlOpenMode::System : platform::UrlOpenMode::LogOnly);

    Quorrel::RegisterShellScreens();
    // The boot scene: the player filter on a plain screen; it loads the resident scene.
    eng::SceneRegistry::global().add("Boot", 0, [](eng::Scene& scene) {
        Quorrel::BuildBootScreen(scene);
        scene.create("PlayerFilter")->add<Orvane::OrvanePlayerFilter>();
    });
    // The authored tables, then the contestant and effect templates the modes spawn (the
    // skins' bodies come from the table). The shell reads the tables again at its start.
    Quorrel::GlobalInfo::LoadConfigs(eng::Resources::global().assetRoot());
    Quorrel::registerCharacterTemplates(Quorrel::GlobalInfo::SkinConfigs);
    Quorrel::registerEffectTemplates();
    registerGameModes();
    // The resident scene: the UI stack's canvas, the shell and the framework services.
    // The ads manager starts before the shell, whose start-up asks for the banner.
    const bool cheats = host.options().cheats;
    eng::SceneRegistry::global().add("MainMenu", 1, [store, cheats](eng::Scene& scene) {
        // The framework's records load first, so the services below start on them.
        scene.create("OrvaneGameManager")->add<Orvane::OrvaneGameManager>()->openUi = false;
        scene.create("UICanvas")->add<Orvane::UI::CanvasManager>();
        GameAds* ads = scene.create("AdsManager")->add<GameAds>(store);
        ads->CurrentConfig = Orvane::Ads::BaseAdapterConfig::FromSettings(eng::Settings::global());
        ads->_ShowSimpleLoadingScreen = kAdsShowLoadingCover;
        ads->_UseInterstitialForRewardAd = kAdsInterstitialForReward;
        scene.create("GameManager")->add<Quorrel::GameManager>(store);
        Quorrel::BuildAudioManager(scene);
        Quorrel::BuildSoundController(scene, store);
        scene.create("TrackingManager")->add<GameTracking>();
        eng::SceneObject* cloud = scene.create("RemoteConfigService");
        cloud->add<GameRemoteConfig>(store);
        cloud->add<Orvane::CloudService::PushMessaging>();
        scene.create("MainThreadDispatcher")->add<Orvane::MainThreadDispatcher>();
        scene.create("IAPManager")->add<GameIAP>(store);
        scene.create("OrvanePromoManager")->add<Orvane::Promo::OrvanePromoManager>()->audioGroup =
            Quorrel::AudioManager::kSfxGroupName;
        if (cheats) scene.create("CheatEntry")->add<CheatEntry>();
    });
    addShellCommands(host.driver(), host.engine(), [&host] { host.frame(); });
    addAdsCommands(host.driver(), [&host] { host.frame(); });
    addPromoCommands(host.driver(), host.engine());
}

void setNetwork(eng::Engine& engine, NetworkMode mode) {
    if (eng::WebRequests* web = eng::WebRequests::find(engine)) web->setOffline(mode == NetworkMode::Offline);
    switch (mode) {
    case NetworkMode::Online:
        Orvane::Utility::SetReachability([] { return true; });
        break;
    case NetworkMode::Offline:
        Orvane::Utility::SetReachability([] { return false; });
        break;
    case NetworkMode::Auto:
        Orvane::Utility::SetReachability(eng::hasNetworkInterface);
        break;
    }
}

void startGame(Host& host) {
    eng::Scene* boot = host.engine().scenes().loadImmediate("Boot");
    host.engine().scenes().setResident(boot);
}

} // namespace app

#pragma once
// The cross-promotion manager in a scene with the UI stack, web requests against the
// shared loopback test server, an audio system on the null device and a scratch save
// folder. The server hands out a test clip under /v/..., a picture under /i/..., a
// download cut half-way under /cut/..., one over the size limit under /big/... and 404
// for the rest; /hang/... never answers. Network answers arrive on the transfer thread, so the helpers tick
// frames until what the test waits for has happened (with a generous limit).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/core/settings.h"
#include "engine/media/video_stream.h"
#include "engine/net/web_requests.h"
#include "engine/ui/ui.h"
#include "framework/core/player_prefs.h"
#include "framework/core/utility.h"
#include "framework/promo/orvane_promo_manager.h"
#include "framework/promo/promo_cache.h"
#include "framework/support/fake_attribution.h"
#include "framework/ui/canvas_manager.h"
#include "platform/device/network_kind.h"
#include "platform/url/url_opener.h"
#include "support/test_http_server.h"
#include "support/test_media.h"

namespace promotest {

namespace fs = std::filesystem;
using namespace Orvane::Promo;
using eng::Json;
using eng::test::HttpConnection;
using eng::test::HttpRequest;

inline constexpr size_t kSizeLimit = 256 * 1024; // bytes, the fixture's download limit

inline std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One promotion of a list, as the remote value spells it.
struct Promo {
    std::string game = "Game";
    std::string location = "home";
    int maxStage = 0;
    std::string video;
    std::string image;
    std::string link = "game:com.example.other";
};

struct PromoFixture : ::testing::Test {
    eng::Engine engine;
    std::unique_ptr<eng::WebRequests> web = std::make_unique<eng::WebRequests>(engine);
    eng::AudioSystem audio{engine, {.backend = eng::AudioBackend::Null}};
    eng::UISystem ui{engine};
    eng::Prefs prefs{":memory:"};
    eng::test::TestHttpServer server;
    testing_support::FakeAttribution attribution;
    fs::path dir, save;
    eng::Scene* scene = nullptr;
    OrvanePromoManager* manager = nullptr;
    std::string clipBytes, pictureBytes;

    void SetUp() override {
        static int counter = 0;
        dir = fs::temp_directory_path() / fmt::format("quorrel_promo_test_{}_{}", getpid(), ++counter);
        save = dir / "save";
        fs::create_directories(save);
        Orvane::Utility::Reset();
        Orvane::Utility::SetDataFolder(save.string());
        Orvane::Utility::SetReachability([] { return true; });
        Orvane::PlayerPrefs::SetStore(&prefs);
        platform::DeviceNetwork::SetKind(platform::NetworkKind::Wifi);
        platform::UrlOpener::SetMode(platform::UrlOpenMode::LogOnly);
        platform::UrlOpener::ClearOpened();
        OrvanePromoManager::RegisterSettings(eng::Settings::global());
        eng::Settings::global().loadText(
            fmt::format(R"({{"{}": {}}})", OrvanePromoManager::kMaxBytesSetting, kSizeLimit), "promo test");
        makeMedia();
        installRoutes();
        engine.input().setScreenSize(1080, 1920);
        engine.addSystem(&ui);
        eng::SceneRegistry::global().add("PromoTest", 1, [this](eng::Scene& s) {
            s.create("UICanvas")->add<Orvane::UI::CanvasManager>();
            manager = addManager(*s.create("OrvanePromoManager"));
            manager->ErrorWaitTime = 0.05f;
        });
        scene = engine.scenes().loadImmediate("PromoTest");
        engine.scenes().setResident(scene);
    }
    void TearDown() override {
        engine.removeSystem(&ui);
        eng::Settings::global().clearOverrides();
        Orvane::PlayerPrefs::SetStore(nullptr);
        Orvane::Utility::Reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The scene's manager (a test may use a subclass).
    virtual OrvanePromoManager* addManager(eng::SceneObject& o) { return o.add<OrvanePromoManager>(); }

    // One frame, once the handler's decode thread (if it plays) has done what it can.
    void tickVideo(const VideoHandler* handler) {
        if (eng::VideoPlayer* p = handler ? handler->Player() : nullptr)
            if (eng::VideoStream* s = p->stream()) {
                EXPECT_TRUE(s->waitUntilBuffered(std::chrono::seconds(20)));
            }
        engine.tick(1.0 / 60.0);
    }

    void makeMedia() {
        const std::string path = (dir / "clip.mp4").string();
        ASSERT_EQ(
            eng::test::writeTestClip({.path = path, .fps = 10, .colours = {{220, 30, 30}, {30, 40, 220}}}),
            "");
        clipBytes = readAll(path);
        ASSERT_GT(clipBytes.size(), 100u);
        pictureBytes = eng::test::testPng(8, 6, {30, 200, 40});
    }

    void installRoutes() {
        server.fallback([this](const HttpRequest& req, HttpConnection& c) {
            if (req.path.starts_with("/v/")) {
                c.respond(200, clipBytes, "Content-Type: video/mp4\r\n");
            } else if (req.path.starts_with("/i/")) {
                c.respond(200, pictureBytes, "Content-Type: image/png\r\n");
            } else if (req.path.starts_with("/cut/")) {
                if (c.send(fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\nConnection: close\r\n\r\n",
                                       clipBytes.size())))
                    c.send(clipBytes.substr(0, clipBytes.size() / 2)); // then the server hangs up
            } else if (req.path.starts_with("/hang/")) {
                c.waitForClose();
            } else if (req.path.starts_with("/big/")) {
                c.respond(200, std::string(kSizeLimit + 1, 'x'));
            } else {
                c.respond(404, "not found");
            }
        });
    }

    std::string url(const std::string& path) const { return server.url(path); }

    std::string listOf(const std::vector<Promo>& promos) const {
        Json list = Json::array();
        for (const Promo& p : promos)
            list.push_back({{"game_name", p.game},
                            {"location", p.location},
                            {"max_stage", p.maxStage},
                            {"width", "0"},
                            {"height", "0"},
                            {"videoUrl", p.video},
                            {"imageUrl", p.image},
                            {"promoUrl", p.link}});
        return list.dump();
    }

    void tick() {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.tick(1.0 / 60.0);
    }
    // Ticks until done() holds; false when maxSeconds of wall time passed first.
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            tick();
        }
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            tick();
    }
    // Receives a list and waits for its download pass to end.
    void receiveAndDownload(const std::string& list) {
        manager->OnReceivePromoData(list);
        ASSERT_TRUE(runUntil([this] { return !manager->IsDownloading(); }))
            << "the download pass did not end";
    }

    std::vector<std::string> requestedPaths() const {
        std::vector<std::string> out;
        for (const HttpRequest& r : server.requests())
            out.push_back(r.path);
        return out;
    }
    // Every file name in the save folder.
    std::vector<std::string> saveFolder() const {
        std::vector<std::string> out;
        for (const fs::directory_entry& e : fs::directory_iterator(save))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string cached(const std::string& name, const char* extension) const {
        return CacheFileName(name, extension);
    }
};

} // namespace promotest

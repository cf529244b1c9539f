// The home menu's cross-promotion tile in a real run: the list comes from the remote
// values, its files from the loopback test server over Wi-Fi only; the tile stays hidden
// until a "home" promotion shows, then plays in a picture of the home menu (written to
// <build>/screens/home_promo.png), and a tap opens the promoted game's store page.
#include <filesystem>

#include <gtest/gtest.h>

#include "data/record/user_data.h"
#include "engine/render/presenter.h"
#include "framework/promo/orvane_promo_manager.h"
#include "platform/url/url_opener.h"
#include "shell/game/global_info.h"
#include "shell/support/shell_run.h"
#include "support/test_http_server.h"
#include "support/test_media.h"
#include "ui/screens/promo_tile.h"

namespace {

namespace fs = std::filesystem;
using eng::Json;
using Orvane::Promo::OrvanePromoManager;
using testing_support::ShellRun;

// One constant feeds both sides of the picture check: it fills the clip's colour list, and the
// pixels read back from the home menu are compared with it at the end.
const eng::test::Rgb kClipColour = {250, 40, 200};

// Builds a list with a single promotion, where only the location and the video differ between
// callers. Width and height are strings while max_stage is a number, and the image is left empty
// so the video is the one file named.
Json promoList(const std::string& location, const std::string& videoUrl) {
    return Json::array({{{"game_name", "Tower"},
                         {"location", location},
                         {"max_stage", 0},
                         {"width", "180"},
                         {"height", "320"},
                         {"videoUrl", videoUrl},
                         {"imageUrl", ""},
                         {"promoUrl", "game:com.example.tower"}}});
}

// Looks the tile up afresh on each call, so it can be polled while menus come and go. It returns
// null when the home menu is not shown or holds no tile.
Quorrel::PromoTile* tile() {
    auto* home = Orvane::UI::CanvasManager::IsSpecificUIShown(Quorrel::GlobalInfo::HomeMenu);
    eng::SceneObject* o = home ? home->object()->findDeep("promoTile") : nullptr;
    return o ? o->get<Quorrel::PromoTile>() : nullptr;
}

// Visible takes two things at once: a group with some opacity and a player that reports it is
// showing. The null checks come first, so polling before the menu exists just gives false.
bool tileShown() {
    Quorrel::PromoTile* t = tile();
    return t && t->group && t->group->alpha > 0 && t->player && t->player->IsShowing();
}

TEST(PromoTile, HiddenUntilAHomePromotionShowsThenPlaysAndATapOpensTheStore) {
    eng::test::TestHttpServer server;
    // The process id in the name keeps test processes running side by side from writing the same
    // file.
    const fs::path clip =
        fs::temp_directory_path() / ("quorrel_tile_clip_" + std::to_string(getpid()) + ".mp4");
    std::vector<eng::test::Rgb> colours(6, kClipColour);
    ASSERT_EQ(eng::test::writeTestClip(
                  {.path = clip.string(), .width = 90, .height = 160, .fps = 10, .colours = colours}),
              "");
    // The clip is served from memory, so the file can go at once. It is removed before the
    // assertion, which would otherwise leave it behind when reading fails.
    const std::optional<std::string> clipBytes = eng::readFile(clip.string());
    fs::remove(clip);
    ASSERT_TRUE(clipBytes);
    server.route("/promo/tower.mp4", [&](const eng::test::HttpRequest&, eng::test::HttpConnection& c) {
        c.respond(200, *clipBytes, "Content-Type: video/mp4\r\n");
    });
    // The remote values name a promotion for another screen only.
    const Json values = {{"across_promo", promoList("pause", server.url("/promo/tower.mp4")).dump()}};
    // The list is JSON inside JSON: it was dumped to a string to become the value of across_promo,
    // and the whole object is dumped again here.
    server.route("/config", [&](const eng::test::HttpRequest&, eng::test::HttpConnection& c) {
        c.respond(200, values.dump(), "Content-Type: application/json\r\n");
    });

    // The run starts on a cellular network, so the list can arrive while its file has to wait.
    // That gives the checks below a stable waiting state to look at.
    ShellRun run("promo-tile",
                 {.prefsStrings = {{UserData::kSaveKey, R"({"_firstTimePlayingGame":false})"}},
                  .settings = {{"remote_config_url", server.url("/config")}, {"network_kind", "cellular"}},
                  .offscreen = true});
    ASSERT_TRUE(run.until([&] { return run.shown(Quorrel::GlobalInfo::HomeMenu); }, 20));
    OrvanePromoManager* manager = OrvanePromoManager::Find();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(run.until([&] { return manager->hasList; }, 20)) << "the remote list did not arrive";
    // Half a second of frames gives a wrongly started download the chance to show up in the file
    // list.
    run.frames(30);
    Json state = run.request({{"cmd", "state"}})["promo"];
    EXPECT_EQ(state["networkKind"], "cellular");
    EXPECT_EQ(state["downloading"], true) << "waits for Wi-Fi";
    EXPECT_EQ(state["files"], Json::array());

    // A network kind the command does not know is refused with ok set to false, and the next line
    // shows a known one being accepted.
    EXPECT_FALSE(run.request({{"cmd", "set"}, {"what", "networkKind"}, {"value", "lte"}})["ok"].get<bool>());
    ASSERT_TRUE(run.request({{"cmd", "set"}, {"what", "networkKind"}, {"value", "wifi"}})["ok"].get<bool>());
    // IsDownloading was also true while waiting for Wi-Fi, so its turning false means the file has
    // been dealt with, not merely that a transfer paused.
    ASSERT_TRUE(run.until([&] { return !manager->IsDownloading(); }, 20));
    EXPECT_TRUE(manager->IsDataReady("pause"));
    run.frames(5);
    EXPECT_FALSE(tileShown());
    // click returns an empty string on success and a message otherwise, so a non-empty answer is
    // the expected refusal.
    EXPECT_NE(run.click("HomeMenu/promoPlayer"), "") << "no promotion for the home menu: nothing to press";

    // A list with a home promotion (the file is already there: nothing is fetched again).
    const size_t requestsBefore = server.requests().size();
    // Handing the list straight to the manager leaves the config route out of it. The video's
    // address is the same as before, so an unchanged request count shows the stored file was
    // reused.
    manager->OnReceivePromoData(
        promoList(Quorrel::PromoTile::kLocation, server.url("/promo/tower.mp4")).dump());
    ASSERT_TRUE(run.until([&] { return !manager->IsDownloading() && tileShown(); }, 20));
    EXPECT_EQ(server.requests().size(), requestsBefore);
    run.frames(20);

    state = run.request({{"cmd", "state"}})["promo"];
    ASSERT_EQ(state["players"].size(), 1u) << state.dump();
    EXPECT_EQ(state["players"][0]["location"], "home");
    EXPECT_EQ(state["players"][0]["playing"], true);
    EXPECT_GT(state["players"][0]["frame"].get<int>(), 1);
    EXPECT_EQ(state["locations"]["home"]["ready"], true);

    const fs::path shots = fs::path(QUORREL_BINARY_DIR) / "screens";
    fs::create_directories(shots);
    ASSERT_TRUE(run.request({{"cmd", "screenshot"}, {"path", (shots / "home_promo.png").string()}})["ok"]
                    .get<bool>());
    const eng::Image image = run.host().presentation().presenter()->renderer()->readPixels();
    const Json found = run.request({{"cmd", "find"}, {"path", "HomeMenu/promoPlayer"}});
    ASSERT_TRUE(found.contains("screenPosition")) << found.dump();
    const uint8_t* px =
        image.pixel(found["screenPosition"][0].get<int>(), found["screenPosition"][1].get<int>());
    // The tolerance of 24 per channel leaves room for the colour shift of lossy video coding and
    // its conversion back to RGB.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(px[i], kClipColour[static_cast<size_t>(i)], 24) << "channel " << i;

    platform::UrlOpener::ClearOpened();
    ASSERT_EQ(run.click("HomeMenu/promoPlayer"), "");
    // The part after "game:" in promoUrl becomes the id of the store page.
    EXPECT_EQ(platform::UrlOpener::Opened(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.example.tower"});
    // The tile has been on screen for many frames, yet exactly one impression is expected,
    // followed by one click. The earlier pause promotion must not have logged an impression
    // either.
    const Json events = run.request({{"cmd", "events"}})["events"];
    std::vector<std::string> promoEvents;
    for (const Json& e : events)
        if (e["name"].get<std::string>().starts_with("CrossPromote")) promoEvents.push_back(e["name"]);
    EXPECT_EQ(promoEvents, (std::vector<std::string>{"CrossPromoteImpression", "CrossPromoteClick"}));
}

} // namespace

// The promotion manager against the loopback test server: choice by stage, Wi-Fi only,
// the cache's cleanup, and downloads that fail.
#include <set>

#include "data/log_capture.h"
#include "promo_fixture.h"

namespace promotest {
namespace {

using platform::DeviceNetwork;
using platform::NetworkKind;

TEST_F(PromoFixture, OnlyPromotionsTheStageAllowsAreChosen) {
    receiveAndDownload(listOf({{.game = "Open", .maxStage = 0, .video = url("/v/open.mp4")},
                               {.game = "Later", .maxStage = 5, .video = url("/v/later.mp4")}}));
    ASSERT_TRUE(manager->IsDataReady("home"));
    EXPECT_FALSE(manager->IsDataReady("pause"));
    // The choice may differ from call to call, so the names of 60 draws are gathered in a set.
    // With an even choice between two promotions, the chance of missing one of them is about
    // 2^-59.
    std::set<std::string> chosen;
    for (int i = 0; i < 60; ++i)
        chosen.insert(manager->GetPromoDataForLocation("home")->game_name);
    EXPECT_EQ(chosen, std::set<std::string>{"Open"});

    // Until now no stage was stored, as the fixture's prefs start empty. At stage 5 the entry with
    // max_stage 5 joins in and the one with 0 remains, so the value works as a stage to reach and
    // not as an upper limit.
    prefs.setInt(OrvanePromoManager::LEVEL_KEY, 5); // a stage the game itself never writes
    chosen.clear();
    for (int i = 0; i < 60; ++i)
        chosen.insert(manager->GetPromoDataForLocation("home")->game_name);
    EXPECT_EQ(chosen, (std::set<std::string>{"Open", "Later"}));
}

TEST_F(PromoFixture, NothingIsDownloadedOnMobileDataUntilWifiReturns) {
    DeviceNetwork::SetKind(NetworkKind::Cellular);
    manager->OnReceivePromoData(listOf({{.video = url("/v/a.mp4"), .image = url("/i/a.png")}}));
    frames(120);
    // Waiting for Wi-Fi counts as downloading: the pass stays open, and a caller that waits for
    // IsDownloading to turn false waits for the network too.
    EXPECT_TRUE(manager->IsDownloading());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(manager->IsDataReady("home"));

    DeviceNetwork::SetKind(NetworkKind::None);
    frames(30);
    EXPECT_TRUE(server.requests().empty());

    DeviceNetwork::SetKind(NetworkKind::Wifi);
    ASSERT_TRUE(runUntil([this] { return !manager->IsDownloading(); }));
    // The order matters here: the video is requested before the picture, and each of them once, so
    // the long wait has not piled up repeated requests.
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/v/a.mp4", "/i/a.png"}));
    EXPECT_EQ(readAll(save / cached("a", "mp4")), clipBytes);
    // Both URLs yield the name "a" and thus the same hash; the extension alone keeps the picture's
    // file apart from the video's.
    EXPECT_EQ(readAll(save / cached("a", "api")), pictureBytes);
    EXPECT_TRUE(manager->IsDataReady("home"));
}

TEST_F(PromoFixture, StaleFilesGoAtTheEndAndListedOnesAreNotFetchedAgain) {
    // Left by an earlier list: one file the new list names, one it does not, and files that
    // are not the cache's at all.
    const std::string kept = cached("kept", "mp4"), old = cached("old", "mp4"),
                      oldPicture = cached("old", "api");
    // The text differs from what the server sends, so finding "earlier" in the kept file
    // afterwards proves it was not downloaded over.
    for (const std::string& name :
         {kept, old, oldPicture, std::string("notes.mp4"), std::string("prefs.sqlite")})
        std::ofstream(save / name) << "earlier";
    // On mobile data the pass has looked at the folder and waits for Wi-Fi: nothing is gone yet.
    DeviceNetwork::SetKind(NetworkKind::Cellular);
    manager->OnReceivePromoData(listOf({{.video = url("/v/kept.mp4")}, {.video = url("/v/new.mp4")}}));
    frames(10);
    EXPECT_TRUE(fs::exists(save / old));
    DeviceNetwork::SetKind(NetworkKind::Wifi);
    ASSERT_TRUE(runUntil([this] { return !manager->IsDownloading(); }));
    EXPECT_EQ(requestedPaths(), std::vector<std::string>{"/v/new.mp4"});
    EXPECT_EQ(readAll(save / kept), "earlier");
    // saveFolder sorts by text, which puts digits before letters. The literal order of the first
    // two holds while the hash name for "kept" sorts before the one for "new"; take care when
    // changing either URL.
    EXPECT_EQ(saveFolder(),
              (std::vector<std::string>{kept, cached("new", "mp4"), "notes.mp4", "prefs.sqlite"}));
    // FilesOnDisk reports the cache's own files and leaves out notes.mp4, although its extension
    // matches.
    EXPECT_EQ(manager->FilesOnDisk(), (std::vector<std::string>{std::min(kept, cached("new", "mp4")),
                                                                std::max(kept, cached("new", "mp4"))}));
}

TEST_F(PromoFixture, AFailedDownloadLeavesNeitherTheFileNorATempFile) {
    // The local file has to exist, so that the file: case below is turned down for its scheme and
    // not because there is nothing to read.
    std::ofstream(dir / "clip.mp4", std::ios::binary) << clipBytes;
    struct Case {
        const char* label;
        std::string url;
        const char* logged;
    };
    // The cases share the name "clip" and so the same cache path. The oversized answer is a single
    // byte over the limit: 262145 against 262144.
    const Case cases[] = {
        {"cut half-way", url("/cut/clip.mp4"), "did not download"},
        {"over the size limit", url("/big/clip.mp4"), "did not download"},
        {"not found", url("/missing/clip.mp4"), "did not download"},
        {"a file of this device", "file://" + (dir / "clip.mp4").string(), "not an http(s)"}};
    for (const Case& c : cases) {
        // A new capture for each case keeps a message logged by an earlier one from satisfying
        // this check.
        LogCapture log;
        receiveAndDownload(listOf({{.video = c.url}}));
        EXPECT_EQ(saveFolder(), std::vector<std::string>{}) << c.label;
        EXPECT_TRUE(log.contains(c.logged)) << c.label << ": " << log.all();
        // The path is set all the same; the player then finds nothing to show.
        EXPECT_EQ(manager->GetPromoDataForLocation("home")->VideoFileDownloaded,
                  (save / cached("clip", "mp4")).string());
    }
    // The next list tries again.
    receiveAndDownload(listOf({{.video = url("/v/clip.mp4")}}));
    // The same cache name failed four times above, so this also shows that a failure is not
    // remembered against it.
    EXPECT_EQ(saveFolder(), std::vector<std::string>{cached("clip", "mp4")});
}

TEST_F(PromoFixture, AMalformedListLeavesNoPromotions) {
    receiveAndDownload(listOf({{.video = url("/v/a.mp4")}}));
    ASSERT_TRUE(manager->IsDataReady("home"));
    LogCapture log;
    // The stage is text here, which the parser refuses. The earlier good list is dropped all the
    // same, and the location that was ready a moment ago has nothing left to show.
    manager->OnReceivePromoData(R"([{"location": "home", "max_stage": "0"}])");
    EXPECT_FALSE(manager->IsDataReady("home"));
    EXPECT_EQ(manager->GetPromoDataForLocation("home"), nullptr);
    EXPECT_TRUE(manager->mLocationToPromoDataList.empty());
    EXPECT_TRUE(log.contains("malformed"));
    EXPECT_EQ(manager->PlayVideo(scene->create("Holder"), "home", {}), nullptr);
}

TEST_F(PromoFixture, NamesFromUrlsStayInsideTheSaveFolder) {
    const std::vector<std::string> urls = {url("/v/..%2F..%2Fescape.mp4"), url("/v/.."),
                                           url("/v/x.mp4?name=../../escape.mp4"),
                                           url("/v/%2e%2e/%2e%2e/up.mp4")};
    std::vector<Promo> promos;
    for (const std::string& u : urls)
        promos.push_back({.video = u});
    // Paths that exist before the pass, such as the fixture's clip, are set aside so that the loop
    // below judges just what the pass wrote.
    const std::set<std::string> before = [&] {
        std::set<std::string> s;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            s.insert(e.path().string());
        return s;
    }();
    receiveAndDownload(listOf(promos));
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (before.contains(e.path().string())) continue;
        EXPECT_EQ(e.path().parent_path(), save) << e.path();
        EXPECT_TRUE(IsCacheFileName(e.path().filename().string(), "mp4")) << e.path();
    }
    // The client itself resolves "/v/.." to "/", which the server does not have.
    std::vector<std::string> expected = {cached("..%2F..%2Fescape", "mp4"), cached("x", "mp4"),
                                         cached("up", "mp4")};
    // Four URLs give three files, since the one that resolves to "/" gets a 404. Sorting is needed
    // because saveFolder returns its names in text order, which hashing makes unrelated to the
    // order of the URLs.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(saveFolder(), expected);
}

TEST_F(PromoFixture, ANewListStopsTheRunningPass) {
    manager->OnReceivePromoData(listOf({{.game = "First", .video = url("/hang/first.mp4")}}));
    // Waiting for the request to reach the server makes sure that a transfer is really under way
    // when the second list replaces the first.
    ASSERT_TRUE(runUntil([this] { return !server.requests().empty(); }));
    receiveAndDownload(listOf({{.game = "Second", .video = url("/v/second.mp4")}}));
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/hang/first.mp4", "/v/second.mp4"}));
    EXPECT_EQ(manager->GetPromoDataForLocation("home")->game_name, "Second");
    // The server holds the /hang/ connection until the client closes it, so a count of 2 is
    // reached only if the first transfer was truly dropped and not merely ignored.
    EXPECT_TRUE(runUntil([this] { return server.finishedConnections() == 2; }))
        << "the first download goes on";
    EXPECT_EQ(saveFolder(), std::vector<std::string>{cached("second", "mp4")});
}

} // namespace
} // namespace promotest

// The promotion player on a UI element and the full-screen video: what shows, the
// impression and click reports, the links, the switches and the touch that ends a movie.
#include "data/log_capture.h"
#include "framework/promo/full_screen_movie.h"
#include "framework/promo/orvane_promo_player.h"
#include "promo_fixture.h"

namespace promotest {
namespace {

using Orvane::UI::CanvasManager;

// The defaults suit a silent player that is started by hand and plays once; a test names just the
// switches it changes.
struct PlayerSwitches {
    bool sound = false, loop = false, autoPlay = false, freeWhenClose = true;
};

class PromoPlayerTest : public PromoFixture {
  protected:
    OrvanePromoPlayer* makePlayer(const PlayerSwitches& s, bool active = true) {
        eng::SceneObject* canvas = scene->create("PlayerCanvas");
        canvas->add<eng::RectTransform>();
        canvas->add<eng::Canvas>();
        eng::SceneObject* o = canvas->createChild("promoPlayer");
        o->add<eng::RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {300, 300});
        o->add<eng::UIImage>();
        o->add<eng::Button>();
        // With active false the player is added to a switched-off element. Location and switches
        // are then in place before the test enables it, which matters with autoPlay, where
        // enabling is what starts playback.
        o->setActive(active);
        auto* p = o->add<OrvanePromoPlayer>();
        p->location = "home";
        p->sound = s.sound;
        p->loop = s.loop;
        p->autoPlay = s.autoPlay;
        p->freeWhenClose = s.freeWhenClose;
        return p;
    }
    // Presses and releases the primary pointer on the element, as a player would.
    void tap(eng::SceneObject& o) {
        // The layout is brought up to date first, because the centre of an element created in this
        // same frame is needed for the pointer position.
        ui.refresh();
        const eng::Vec2 at = ui.describe(o).center;
        engine.input().queueMouse(0, eng::Phase::Down, at);
        // A frame passes between press and release, so the UI sees them as two separate steps of
        // one click.
        tick();
        engine.input().queueMouse(0, eng::Phase::Up, at);
        tick();
    }
    // Keeps the names in the order they were reported and drops the values, so a repeated report
    // shows up as an extra entry.
    std::vector<std::string> attributionCalls() const {
        std::vector<std::string> out;
        for (const auto& [name, values] : attribution.events)
            out.push_back(name);
        return out;
    }
};

TEST_F(PromoPlayerTest, AnImagePromotionShowsItsPictureAndATapOpensTheStore) {
    receiveAndDownload(listOf({{.image = url("/i/tower.png"), .link = "game:com.example.tower"}}));
    OrvanePromoPlayer* player = makePlayer({});
    player->Play();
    tick();
    eng::UIImage* image = player->mRawImage.get();
    ASSERT_TRUE(image->enabled());
    ASSERT_TRUE(image->sprite.image);
    EXPECT_EQ(image->sprite.image->width, 8);
    // Column 4, row 3 lies inside the 8 by 6 picture. The colour is the one the fixture encoded,
    // which shows that the downloaded file was decoded; alpha is left out of the comparison.
    const uint8_t* px = image->sprite.image->pixel(4, 3);
    EXPECT_EQ((std::array<uint8_t, 3>{px[0], px[1], px[2]}), (std::array<uint8_t, 3>{30, 200, 40}));
    EXPECT_TRUE(player->mVideoHandler->IsShowingImage());
    EXPECT_TRUE(player->IsShowing());
    // The impression is reported on showing, before any touch. The tap below adds the click
    // without a second impression.
    EXPECT_EQ(attributionCalls(), std::vector<std::string>{"impression:com.example.tower"});

    tap(*player->object());
    EXPECT_EQ(attributionCalls(),
              (std::vector<std::string>{"impression:com.example.tower", "click:com.example.tower"}));
}

TEST_F(PromoPlayerTest, LinkPromotionsOpenThroughTheUrlOpenerAndReportNoImpression) {
    receiveAndDownload(listOf({{.image = url("/i/page.png"), .link = "link:https://games.example/page"}}));
    OrvanePromoPlayer* player = makePlayer({});
    player->Play();
    tap(*player->object());
    // This is checked after the tap, so it covers the click as well: a link: promotion reports
    // neither.
    EXPECT_TRUE(attribution.events.empty());
    // The link: prefix is cut off before opening. The fixture sets the opener to log only, so the
    // address is recorded here and no browser starts.
    EXPECT_EQ(platform::UrlOpener::Opened(), std::vector<std::string>{"https://games.example/page"});
}

TEST_F(PromoPlayerTest, AVideoThatEndsMakesWayForThePicture) {
    receiveAndDownload(listOf({{.video = url("/v/clip.mp4"), .image = url("/i/clip.png")}}));
    OrvanePromoPlayer* player = makePlayer({.sound = true});
    player->Play();
    const VideoHandler* handler = player->mVideoHandler.get();
    ASSERT_TRUE(handler->HasVideo());
    // The sound switch shows up as the source's volume: 1 here, 0 in the silent test below.
    EXPECT_EQ(player->object()->get<eng::AudioSource>()->volume, 1.0f);
    // Playback need not begin on the first frame, so up to 30 are allowed. The loop stops as soon
    // as it does begin; running on would use up the short clip before the checks that follow.
    for (int i = 0; i < 30 && !handler->IsPlaying(); ++i)
        tickVideo(handler);
    EXPECT_TRUE(handler->IsPlaying());
    EXPECT_FALSE(handler->IsShowingImage());
    for (int i = 0; i < 60; ++i) // the clip lasts 0.2 s
        tickVideo(handler);
    EXPECT_FALSE(handler->IsPlaying());
    EXPECT_TRUE(handler->IsShowingImage());
    EXPECT_EQ(player->mRawImage->sprite.image->width, 8);
}

TEST_F(PromoPlayerTest, ALoopingSilentVideoGoesOnAndStopsWithItsElement) {
    receiveAndDownload(listOf({{.video = url("/v/clip.mp4"), .image = url("/i/clip.png")}}));
    OrvanePromoPlayer* player = makePlayer({.loop = true, .autoPlay = true}, false);
    player->object()->setActive(true); // autoPlay: enabling plays
    ASSERT_TRUE(player->mVideoHandler);
    EXPECT_EQ(player->object()->get<eng::AudioSource>()->volume, 0.0f);
    const VideoHandler* handler = player->mVideoHandler.get();
    // 90 frames are 1.5 s, over seven times the 0.2 s clip, so a video that did not loop would
    // have ended long before and given way to the picture.
    for (int i = 0; i < 90; ++i)
        tickVideo(handler);
    EXPECT_TRUE(handler->IsPlaying());
    EXPECT_GT(handler->FrameNumber(), 4); // two pictures a loop, more than two loops
    EXPECT_FALSE(handler->IsShowingImage());

    player->object()->setActive(false); // autoPlay: disabling stops and, by default, forgets
    tick();
    // The player has let go of its handler, so the raw pointer taken above must not be used from
    // here on.
    EXPECT_FALSE(player->mVideoHandler);
    EXPECT_FALSE(player->mRawImage->enabled());
    EXPECT_EQ(player->object()->get<eng::VideoPlayer>(), nullptr) << "the handler removes what it added";
}

TEST_F(PromoPlayerTest, KeptWhenClosedATapAfterStopStillOpensTheLink) {
    receiveAndDownload(listOf({{.image = url("/i/page.png"), .link = "link:https://games.example/kept"}}));
    // Stopping with freeWhenClose on forgets the promotion, so the click opens nothing; with it
    // off the promotion is kept and the click opens one link. The list of opened links is cleared
    // each round so that the counts stay apart.
    for (bool free : {true, false}) {
        platform::UrlOpener::ClearOpened();
        OrvanePromoPlayer* player = makePlayer({.freeWhenClose = free});
        player->Play();
        player->Stop();
        player->OnClicked();
        EXPECT_EQ(platform::UrlOpener::Opened().size(), free ? 0u : 1u) << "freeWhenClose " << free;
        // The whole canvas goes, not just the player, so the next round starts without this one's
        // element in the scene.
        eng::destroy(player->object()->parent());
        tick();
    }
}

TEST_F(PromoPlayerTest, AVideoThatDoesNotDecodeShowsNothing) {
    receiveAndDownload(listOf({{.video = url("/v/clip.mp4")}}));
    // The file is spoilt after the download pass has ended, so the promotion still points to it
    // and the fault first comes to light when decoding. The list has no picture that could take
    // the video's place.
    std::ofstream(save / cached("clip", "mp4"), std::ios::trunc) << "not a movie";
    LogCapture log;
    OrvanePromoPlayer* player = makePlayer({});
    player->Play();
    for (int i = 0; i < 20; ++i)
        tickVideo(player->mVideoHandler.get());
    EXPECT_FALSE(player->IsShowing());
    EXPECT_TRUE(player->mVideoHandler->VideoFailed());
    EXPECT_TRUE(log.contains("does not play")) << log.all();
}

TEST_F(PromoPlayerTest, AFullScreenVideoRunsBehindTheCoverUntilATouchEndsIt) {
    receiveAndDownload(listOf({{.video = url("/v/clip.mp4")}}));
    // Both endings run on one manager, so the second round also shows that a finished movie leaves
    // it ready to play another.
    for (bool touch : {true, false}) {
        int called = 0;
        manager->PlayVideoFullscreen("home", [&] { ++called; });
        EXPECT_TRUE(manager->IsPlayingFullscreen());
        tick();
        // The movie's handler while it is up (it goes with the movie).
        auto handler = [this]() -> const VideoHandler* {
            eng::SceneObject* o = scene->findDeep(FullScreenMovie::kObjectName);
            return o && !o->isDestroyed() ? o->get<FullScreenMovie>()->Handler() : nullptr;
        };
        eng::SceneObject* movie = scene->findDeep(FullScreenMovie::kObjectName);
        ASSERT_NE(movie, nullptr);
        EXPECT_TRUE(CanvasManager::IsSystemLoadingScreenShowing());
        // Four frames are about 0.07 s of a 0.2 s clip: enough for playback to have started, yet
        // early enough that the tap and not the clip's end closes the movie.
        for (int i = 0; i < 4; ++i)
            tickVideo(handler());
        ASSERT_TRUE(handler());
        EXPECT_TRUE(handler()->IsPlaying());
        if (touch) {
            tap(*movie); // the clip would still play for a while
        } else {
            // The movie may vanish during this loop. The handler is therefore looked up anew each
            // time, and tickVideo takes null and simply runs a frame. The limit of 40 frames keeps
            // a movie that does not end from hanging the test.
            for (int i = 0; i < 40 && called == 0; ++i)
                tickVideo(handler());
        }
        // A few frames more let the movie's object leave the scene and would expose a callback
        // that ran twice.
        frames(3);
        EXPECT_EQ(called, 1) << (touch ? "touched" : "played out");
        EXPECT_EQ(scene->findDeep(FullScreenMovie::kObjectName), nullptr);
        EXPECT_FALSE(CanvasManager::IsSystemLoadingScreenShowing());
        EXPECT_FALSE(manager->IsPlayingFullscreen());
    }
}

class NeverSafeManager : public OrvanePromoManager {
  public:
    bool IsSafeToShow() const override { return false; }
};

class UnsafeShowTest : public PromoPlayerTest {
  protected:
    // The fixture calls this while the scene loads, so the manager under test is the unsafe one
    // from its first frame.
    OrvanePromoManager* addManager(eng::SceneObject& o) override { return o.add<NeverSafeManager>(); }
};

TEST_F(UnsafeShowTest, AFullScreenVideoWaitsForASafeMomentThenGivesUpQuietly) {
    receiveAndDownload(listOf({{.video = url("/v/clip.mp4")}}));
    LogCapture log;
    int called = 0;
    manager->PlayVideoFullscreen(
        "home", [&] { ++called; }, 0.5f);
    // Against the limit of 0.5 s, 20 frames are 0.33 s of engine time and 40 are 0.67 s, so the
    // two checks fall on either side of it.
    frames(20);
    EXPECT_TRUE(manager->IsPlayingFullscreen()) << "still waiting";
    EXPECT_FALSE(log.contains("does not safe"));
    frames(20);
    EXPECT_FALSE(manager->IsPlayingFullscreen());
    EXPECT_TRUE(log.contains("Current state does not safe to show cross promo"));
    // Giving up does not run the callback, so a caller cannot count on it to learn that the video
    // was skipped.
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(CanvasManager::IsSystemLoadingScreenShowing());
}

} // namespace
} // namespace promotest

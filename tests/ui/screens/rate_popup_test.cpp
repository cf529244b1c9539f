// The rate popup: the star bar's rules, where each rating leads, the continuation, and
// the feedback mail's link.
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "platform/review/in_app_review.h"
#include "platform/url/url_opener.h"
#include "shell/game/global_info.h"
#include "shell/support/shell_run.h"
#include "ui/screens/rate_popup.h"

using Orvane::UI::CanvasManager;
using platform::UrlOpener;
using Quorrel::GlobalInfo;
using Quorrel::RatePopup;
using testing_support::ShellRun;

namespace {

// Opens the rate popup in a fresh run and counts how often its continuation is called. The
// continuation captures this, so the object has to stay where it was built; the tests keep it as a
// local.
struct RateRun {
    ShellRun run;
    RatePopup* popup = nullptr;
    int continued = 0;

    explicit RateRun(const std::string& name) : run(name) {
        // The record of opened links is static and outlives a single run, so it is emptied here
        // for the tests to count from zero.
        UrlOpener::ClearOpened();
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // start is recorded and the constructor goes on.
        EXPECT_TRUE(run.untilReady());
        CanvasManager::Push(GlobalInfo::RatePopup, {std::function<void()>([this] { ++continued; })});
        popup = run.screen<RatePopup>(GlobalInfo::RatePopup);
        run.frames(30); // the pop-in
    }

    // A point on the bar, x in 0..1 of its width (beyond for outside), in screen pixels.
    eng::Vec2 onBar(float x) {
        // The bar's rectangle is in its own local space and need not start at 0, so x is measured
        // from its left edge and then converted to the screen. The height is the bar's middle.
        const eng::RectTransform& bar = *popup->starController->rect;
        const eng::Rect& r = bar.rect();
        return bar.localToScreen({r.x + r.width * x, r.y + r.height * 0.5f});
    }
    // Press and release get a frame each, so the press is handled before the release arrives.
    void tap(float x) {
        run.engine().input().queueMouse(0, eng::Phase::Down, onBar(x));
        run.frames(1);
        run.engine().input().queueMouse(0, eng::Phase::Up, onBar(x));
        run.frames(1);
    }
    // Moves in ten equal steps with a frame for each, so the bar sees a continuous drag. From 0.5
    // to 1.3 a step is 0.08: the sixth move is at 0.98, the seventh at 1.06 and already past the
    // right edge.
    void drag(float from, float to) {
        auto& in = run.engine().input();
        in.queueMouse(0, eng::Phase::Down, onBar(from));
        run.frames(1);
        for (int i = 1; i <= 10; ++i) {
            in.queueMouse(0, eng::Phase::Move, onBar(from + (to - from) * static_cast<float>(i) / 10));
            run.frames(1);
        }
        in.queueMouse(0, eng::Phase::Up, onBar(to));
        run.frames(1);
    }
};

} // namespace

// The cases agree with the whole part of fill times 5, plus 1: 0.35 gives 1.75, so 2 stars, and
// 0.79 gives 3.95, so 4. A full bar gives 6, one more than the fifths it is divided into.
TEST(StarGroupController, StarsFollowTheFillFormula) {
    const struct {
        float fill;
        int stars;
    } cases[] = {{0, 1}, {0.19f, 1}, {0.2f, 2}, {0.35f, 2}, {0.79f, 4}, {0.8f, 5}, {0.99f, 5}, {1, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(Quorrel::StarGroupController::StarsFor(c.fill), c.stars) << c.fill;
}

TEST(RatePopup, ConfirmingWithoutStarsDoesNothing) {
    RateRun r("rate-nothing");
    ASSERT_NE(r.popup, nullptr);
    // -1 means no rating chosen yet, which is different from the lowest rating of 1. In this state
    // the hand hint shows and the OK button leaves everything as it was.
    EXPECT_EQ(r.popup->starController->numStar, -1);
    EXPECT_TRUE(r.popup->starController->hand->activeSelf());
    ASSERT_EQ(r.run.click("RatePopup/buttonOk"), "");
    EXPECT_TRUE(r.run.shown(GlobalInfo::RatePopup));
    EXPECT_FALSE(r.run.gm().userData.isRated());
    EXPECT_EQ(r.continued, 0);
}

TEST(RatePopup, ATapAtThirtyFivePercentGivesTwoStarsSnapsAndOpensTheMail) {
    RateRun r("rate-low");
    ASSERT_NE(r.popup, nullptr);
    r.tap(0.35f);
    EXPECT_EQ(r.popup->starController->numStar, 2);
    // The fill snaps up to the edge of the chosen star: 0.35 gives 2 stars, and 2 / 5 is 0.4.
    EXPECT_FLOAT_EQ(r.popup->starController->fill(), 0.4f);
    EXPECT_FALSE(r.popup->starController->hand->activeSelf());
    r.run.frames(60); // the hint stays stopped
    EXPECT_FLOAT_EQ(r.popup->starController->fill(), 0.4f);
    ASSERT_EQ(r.run.click("RatePopup/buttonOk"), "");
    EXPECT_FALSE(r.run.shown(GlobalInfo::RatePopup));
    EXPECT_TRUE(r.run.gm().userData.isRated());
    // The count is asserted, not just expected, because the next check indexes the first link.
    ASSERT_EQ(UrlOpener::Opened().size(), 1u);
    EXPECT_TRUE(UrlOpener::Opened()[0].starts_with(
        "mailto:support%40quorrel3d.example?subject=%5BFB%5D%20Feedback%20User&body="));
    EXPECT_EQ(r.continued, 1);
    EXPECT_FALSE(platform::InAppReview::For(*r.run.gm().object()->scene()).IsSheetShown());
}

TEST(RatePopup, DraggingToTheFarRightCountsSixAndLeadsToTheReview) {
    RateRun r("rate-high");
    ASSERT_NE(r.popup, nullptr);
    // The drag ends outside the bar, so the fill has to be held at 1.0, and a full bar counts as
    // 6.
    r.drag(0.5f, 1.3f);
    EXPECT_EQ(r.popup->starController->numStar, 6);
    EXPECT_FLOAT_EQ(r.popup->starController->fill(), 1.0f);
    ASSERT_EQ(r.run.click("RatePopup/buttonOk"), "");
    EXPECT_FALSE(r.run.shown(GlobalInfo::RatePopup));
    // The continuation has already run before the review sheet appears. The last check of the test
    // shows that closing the sheet does not call it again.
    EXPECT_EQ(r.continued, 1);
    EXPECT_TRUE(r.run.gm().userData.isRated());
    auto& review = platform::InAppReview::For(*r.run.gm().object()->scene());
    ASSERT_TRUE(r.run.until([&] { return review.IsSheetShown(); }, 1));
    EXPECT_TRUE(UrlOpener::Opened().empty());
    ASSERT_EQ(r.run.click("*/buttonReviewDone"), "");
    r.run.frames(2);
    EXPECT_FALSE(review.IsSheetShown());
    EXPECT_EQ(r.continued, 1);
}

TEST(RatePopup, AnUnavailableReviewServiceEndsQuietly) {
    // The override is loaded before the run is built, so it is in force from the run's start.
    eng::Settings::global().loadText(R"({"review_local_available": false})", "test");
    RateRun r("rate-no-review");
    // 0.9 times 5 is 4.5, so this is 5 stars, a rating high enough to lead to the review and not
    // to the mail.
    r.tap(0.9f);
    ASSERT_EQ(r.run.click("RatePopup/buttonOk"), "");
    r.run.frames(10);
    EXPECT_FALSE(platform::InAppReview::For(*r.run.gm().object()->scene()).IsSheetShown());
    EXPECT_TRUE(r.run.gm().userData.isRated());
    EXPECT_EQ(r.continued, 1);
    // The settings are shared by the whole process; left in place, the override would reach the
    // tests that follow.
    eng::Settings::global().clearOverrides();
}

// Each case sits in its own block, so one run is torn down before the next one starts.
TEST(RatePopup, TheContinuationRunsOnceHoweverThePopupCloses) {
    {
        RateRun r("rate-close");
        ASSERT_EQ(r.run.click("RatePopup/buttonClose"), "");
        r.popup->Pop(); // a second close does nothing
        EXPECT_EQ(r.continued, 1);
        EXPECT_FALSE(r.run.gm().userData.isRated());
    }
    {
        // A menu pushed over it closes every popup.
        RateRun r("rate-menu");
        CanvasManager::Push(GlobalInfo::HomeMenu);
        EXPECT_FALSE(r.run.shown(GlobalInfo::RatePopup));
        EXPECT_EQ(r.continued, 1);
    }
    {
        // Confirming twice in one frame: one rating, one continuation.
        RateRun r("rate-twice");
        // One star leads to the mail, so the number of opened links also tells how many
        // confirmations got through.
        r.tap(0.1f);
        // Calling the handler directly puts no frame between the two confirmations, so the second
        // comes before any later update could have cleaned up after the first.
        r.popup->OnClickButtonOk();
        r.popup->OnClickButtonOk();
        EXPECT_EQ(r.continued, 1);
        EXPECT_EQ(UrlOpener::Opened().size(), 1u);
    }
    {
        // Opened without a continuation (the cheat menu): closing is fine.
        ShellRun run("rate-bare");
        // Uses a plain ShellRun because RateRun passes a continuation whenever it opens the popup.
        ASSERT_TRUE(run.untilReady());
        CanvasManager::Push(GlobalInfo::RatePopup);
        ASSERT_EQ(run.click("RatePopup/buttonClose"), "");
        EXPECT_FALSE(run.shown(GlobalInfo::RatePopup));
    }
}

// Form encoding writes a space as a plus, which a mailto link would show as a real plus. The mail
// variant therefore writes %20 for a space, and a plus in the text becomes %2B so the two cannot
// be confused.
TEST(FeedbackMail, SubjectAndBodyAreEscapedWithSpacesAsPercentTwenty) {
    EXPECT_EQ(RatePopup::EscapeMailPart("[FB] Feedback User"), "%5BFB%5D%20Feedback%20User");
    EXPECT_EQ(RatePopup::EscapeMailPart("a+b c"), "a%2Bb%20c"); // a real plus stays a plus
    EXPECT_EQ(RatePopup::EscapeURL("a b"), "a+b");
    const std::string body = RatePopup::FeedbackBody("0.1", "Quorrel 3D", "Linux x86_64", "ab12cd");
    EXPECT_EQ(body, "Feedback Version 0.1...\n\n\n\n-------------------------------\nWe'd love to know how "
                    "we make Quorrel 3D "
                    "better.\n\n-------------------------------\nSent from Linux x86_64\nId: ab12cd");
    const std::string link = RatePopup::FeedbackMailLink("help@example.com", body);
    EXPECT_EQ(
        link,
        "mailto:help%40example.com?subject=%5BFB%5D%20Feedback%20User&body="
        "Feedback%20Version%200.1...%0A%0A%0A%0A-------------------------------%0AWe%27d%20love%20to%20know"
        "%20how%20we%20make%20Quorrel%203D%20better.%0A%0A-------------------------------%0ASent%20from%20"
        "Linux%20x86_64%0AId%3A%20ab12cd");
    // The finished link must also pass the opener's own check, or the mail would be built and then
    // refused.
    EXPECT_TRUE(UrlOpener::IsAllowed(link));
}

TEST(FeedbackMail, ASupportAddressCannotBreakOutOfTheLink) {
    const char* hostile[] = {
        "evil@example.com?cc=all@example.com&body=spam",
        "x@y.z\"; rm -rf ~; echo \"",
        "$(touch /tmp/owned)@example.com",
        "`reboot`@example.com",
        "a@b.c\n--help",
        "--version",
        "a@b.c' file:///etc/passwd '",
    };
    std::vector<std::vector<std::string>> spawned;
    // System mode takes the opener down the path that starts a program, and the replaced spawner
    // records the arguments and reports success, so nothing is really launched.
    UrlOpener::SetMode(platform::UrlOpenMode::System);
    UrlOpener::SetSpawner([&](const std::vector<std::string>& argv, std::string&) {
        spawned.push_back(argv);
        return true;
    });
    for (const char* address : hostile) {
        // Building the setting through a JSON object escapes the quotes and line breaks in the
        // address, so it arrives in the settings unchanged.
        eng::Settings::global().loadText(eng::Json{{RatePopup::kSupportMailSetting, address}}.dump(), "test");
        spawned.clear();
        ASSERT_TRUE(RatePopup::OpenFeedbackMail()) << address;
        ASSERT_EQ(spawned.size(), 1u) << address;
        // Two arguments, the program and the link, show that spaces, quotes or a line break in the
        // address did not split it into more.
        ASSERT_EQ(spawned[0].size(), 2u) << address;
        EXPECT_EQ(spawned[0][0], "xdg-open");
        const std::string& url = spawned[0][1];
        EXPECT_TRUE(url.starts_with("mailto:")) << url;
        // The whole address sits escaped before the one "?": no second field, no argument.
        EXPECT_EQ(url.find('?'), url.find("?subject=")) << url;
        EXPECT_EQ(url.find("&cc="), std::string::npos) << url;
        for (char c : std::string(" \"'`$;\n<>|\\"))
            EXPECT_EQ(url.find(c), std::string::npos) << "raw " << int(c) << " in " << url;
    }
    // The spawner holds a reference to the local list, so it has to be taken out before this
    // function returns. Mode and settings are shared too and are put back with it.
    UrlOpener::SetSpawner(nullptr);
    UrlOpener::SetMode(platform::UrlOpenMode::LogOnly);
    eng::Settings::global().clearOverrides();
}

// The screens' motion and the widgets they share, on headless runs with fixture modes:
// the loading cover's half-second swap, the pop-in, press-to-grow, the revive ring, the
// coin bar, the revive's way on, the win's confetti, and the driver reaching a mode button
// scrolled out of view.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "shell/game/global_info.h"
#include "shell/support/shell_run.h"
#include "ui/screens/complete_popup.h"
#include "ui/screens/confetti.h"
#include "ui/screens/fail_popup.h"
#include "ui/screens/home_menu.h"
#include "ui/screens/loading_popup.h"
#include "ui/screens/mode_locked_popup.h"
#include "ui/screens/money_bar.h"
#include "ui/screens/screen_kit.h"
#include "ui/screens/ui_effects.h"

namespace {

using Orvane::UI::CanvasManager;
using Quorrel::GlobalInfo;
using testing_support::ShellRun;

// Runs to an absolute time on the run's clock, so rounding up to whole frames does not add up over
// repeated calls. The limit is the remaining time plus one second, and a timeout is left for the
// caller's checks to notice.
void advanceTo(ShellRun& run, double t) {
    run.until([&] { return run.now() >= t; }, t - run.now() + 1);
}

} // namespace

TEST(LoadingPopup, TheTwoFiguresSwapPicturesEveryHalfSecondInOppositeTime) {
    ShellRun run("effects-loading");
    // Waits for the cover itself, since it is up while the run is still loading.
    ASSERT_TRUE(run.until([&] { return run.shown(GlobalInfo::LoadingPopup); }, 5));
    auto* cover = run.screen<Quorrel::LoadingPopup>(GlobalInfo::LoadingPopup);
    ASSERT_NE(cover, nullptr);
    // The two pictures have to differ, otherwise the swap checks below would pass without any
    // swap.
    ASSERT_TRUE(cover->spriteBlue[0].image && cover->spriteBlue[1].image &&
                cover->spriteBlue[0].image != cover->spriteBlue[1].image);
    // Counts from the cover's own start time, as some frames may have passed between its opening
    // and this line.
    const double opened = cover->startTime;
    // At each quarter past a half second: which picture each image shows.
    for (int half = 0; half < 4; ++half) {
        // Samples at 0.25, 0.75, 1.25 and 1.75 seconds, the middle of each half second. The
        // nearest swap is a quarter second away, so being a frame late does not change the
        // picture.
        advanceTo(run, opened + 0.5 * half + 0.25);
        ASSERT_TRUE(run.shown(GlobalInfo::LoadingPopup));
        const bool first = half % 2 == 0;
        // The figures run in opposite time: while blue shows its picture 0, red shows its picture
        // 1, and in odd halves the other way round.
        EXPECT_EQ(cover->imgRender1->sprite.image, cover->spriteBlue[first ? 0 : 1].image) << half;
        EXPECT_EQ(cover->imgRender2->sprite.image, cover->spriteRed[first ? 1 : 0].image) << half;
    }
}

TEST(ScaleOnEnable, APopupPopsInWithAnOvershootAndSettlesAtFullSizeEvenWhilePaused) {
    for (const float timeScale : {1.0f, 0.0f}) {
        ShellRun run("effects-popin");
        ASSERT_TRUE(run.untilReady());
        // With a time scale of 0 the pop-in has to run on unscaled time, or a popup opened during
        // a pause would stay at size zero.
        run.engine().time().timeScale = timeScale;
        CanvasManager::Push(GlobalInfo::ModeLockedPopup, {GlobalInfo::GamePlayConfigs.Items[2], std::any()});
        eng::SceneObject* holder =
            CanvasManager::IsSpecificUIShown(GlobalInfo::ModeLockedPopup)->object()->findDeep("PanelHolder");
        ASSERT_NE(holder, nullptr);
        // No frame has run since the push, so the scale is set to zero on opening itself.
        // Otherwise the panel could flash at full size first.
        EXPECT_EQ(holder->localScale().x, 0.0f);
        // Asked about a button inside the panel, the answer covers the pop-in of the panel around
        // it.
        EXPECT_TRUE(Quorrel::ScaleOnEnable::AnyRunningAt(*holder->findDeep("buttonPlay")));
        const double start = run.now();
        float largest = 0;
        // Goes frame by frame to catch the peak, which a single look at the end would miss. The
        // extra 0.05 seconds lets the last step land on exactly 1.
        while (run.now() < start + Quorrel::ScaleOnEnable::kSeconds + 0.05) {
            run.frames();
            largest = std::max(largest, holder->localScale().x);
        }
        EXPECT_GT(largest, 1.02f) << "time scale " << timeScale;
        EXPECT_FLOAT_EQ(holder->localScale().x, 1.0f);
        EXPECT_FLOAT_EQ(holder->localScale().y, 1.0f);
        EXPECT_FALSE(Quorrel::ScaleOnEnable::AnyRunningAt(*holder));
        // Opened again, it pops in again.
        CanvasManager::Pop(GlobalInfo::ModeLockedPopup);
        CanvasManager::Push(GlobalInfo::ModeLockedPopup, {GlobalInfo::GamePlayConfigs.Items[2], std::any()});
        // holder was found at the first opening, so this check relies on the popup's object being
        // kept and reused when it is opened again.
        EXPECT_EQ(holder->localScale().x, 0.0f);
    }
}

TEST(UIButtonScaleOnTouch, APressedButtonGrowsInItsTimeAndShrinksBackWhenReleased) {
    ShellRun run("effects-press");
    ASSERT_TRUE(run.untilReady());
    eng::SceneObject* pause =
        CanvasManager::IsSpecificUIShown(GlobalInfo::GamePlayMenu)->object()->findDeep("buttonPause");
    auto* grow = pause->get<Quorrel::UIButtonScaleOnTouch>();
    ASSERT_NE(grow, nullptr);
    eng::UISystem* ui = eng::UISystem::forEngine(run.engine());
    const eng::Vec2 at = ui->describe(*pause).center;
    auto hold = [&](double seconds) {
        const double end = run.now() + seconds;
        run.until([&] { return run.now() >= end; }, seconds + 1);
    };
    run.engine().input().queueMouse(0, eng::Phase::Down, at);
    run.frames(); // the press lands
    // ScaleSpeed is used as a duration in seconds. The frame that delivered the press counts
    // towards the half, so one sixtieth is taken off, and the millisecond keeps rounding from
    // ending the wait a frame early.
    hold(grow->ScaleSpeed / 2 - 1.0 / 60 + 0.001);
    // Half of the growth from 1 to 1.15 is 1.075.
    EXPECT_NEAR(pause->localScale().x, 1.075f, 0.02f); // half way
    // Another full duration goes past the end of the growth, so this also shows that the size
    // stops at 1.15 while the button is held.
    hold(grow->ScaleSpeed);
    EXPECT_FLOAT_EQ(pause->localScale().x, 1.15f);
    EXPECT_FLOAT_EQ(pause->localScale().z, 1.0f);
    run.engine().input().queueMouse(0, eng::Phase::Up, at);
    // Waits for exactly 1, so the shrink has to end on the value itself and within its own
    // duration. On a timeout the next line fails.
    run.until([&] { return pause->localScale().x == 1.0f; }, grow->ScaleSpeed + 0.05);
    EXPECT_FLOAT_EQ(pause->localScale().x, 1.0f);
    // A button that cannot be pressed does not grow.
    CanvasManager::PopAllLayer(Orvane::UI::eUILayer::Popup);
    if (!pause->activeInHierarchy()) GTEST_SKIP() << "the HUD closed";
    pause->get<eng::Button>()->interactable = false;
    run.engine().input().queueMouse(0, eng::Phase::Down, at);
    hold(grow->ScaleSpeed * 2);
    EXPECT_FLOAT_EQ(pause->localScale().x, 1.0f);
    run.engine().input().queueMouse(0, eng::Phase::Up, at);
    run.frames(2);
}

TEST(FailPopup, TheReviveRingEmptiesEvenlyOverFiveSeconds) {
    ShellRun run("effects-ring");
    run.play();
    run.mode()->Lose();
    ASSERT_TRUE(run.shown(GlobalInfo::FailPopup));
    auto* fail = run.screen<Quorrel::FailPopup>(GlobalInfo::FailPopup);
    const double opened = run.now();
    EXPECT_FLOAT_EQ(fail->fillCountDown->fillAmount, 1.0f);
    for (const double t : {1.0, 2.5, 4.0}) {
        advanceTo(run, opened + t);
        const double elapsed = run.now() - opened;
        // The expected value uses the time really elapsed, not t, because the run stops on the
        // first frame at or after the target. At 2.5 of 5 seconds the ring is half full.
        EXPECT_NEAR(fail->fillCountDown->fillAmount, 1 - elapsed / Quorrel::FailPopup::kCountdown, 0.01) << t;
    }
    // A little past the end the amount has to rest at 0 and not go negative.
    advanceTo(run, opened + Quorrel::FailPopup::kCountdown + 0.1);
    EXPECT_FLOAT_EQ(fail->fillCountDown->fillAmount, 0.0f);
}

TEST(FailPopup, OnceTheReviveTimeIsUpNoThanksTakesItsPlaceAsTheWayOn) {
    ShellRun run("effects-nothanks");
    run.play();
    run.mode()->Lose();
    auto* fail = run.screen<Quorrel::FailPopup>(GlobalInfo::FailPopup);
    ASSERT_NE(fail, nullptr);
    eng::SceneObject* button = fail->noThanksButton.get();
    // Takes the button's height, face colour and pulse together, so its look during the countdown
    // can be compared with its look after it.
    const auto look = [&] {
        const eng::SceneObject* face = button->findChild("Face");
        return std::tuple{button->get<eng::RectTransform>()->anchoredPosition.y,
                          face->get<eng::UIImage>()->color, face->get<Quorrel::Pulse>()->enabled()};
    };
    run.frames(150); // 2.5 s: "No, thanks" has come, quiet, under the revive
    ASSERT_TRUE(button->activeInHierarchy());
    const auto [quietY, quietColour, quietPulse] = look();
    EXPECT_FALSE(quietPulse);
    EXPECT_TRUE(fail->reviveButton->activeSelf());
    // 150 and 160 frames make 310, about 5.17 seconds at 60 frames a second.
    run.frames(160); // past the 5 s countdown
    EXPECT_FALSE(fail->reviveButton->activeSelf());
    const auto [y, colour, pulse] = look();
    EXPECT_GT(y, quietY) << "it moves up into the revive's place";
    EXPECT_EQ(colour, Orvane::UI::Kit::Palette::Blue);
    EXPECT_NE(colour, quietColour);
    EXPECT_TRUE(pulse);
    ASSERT_EQ(run.click("FailPopup/noThanksButton"), "");
    EXPECT_FALSE(fail->reviveGroup->activeSelf()); // on to the lose screen, as before
}

TEST(UICompleted, AWinBurstsWithConfettiThatTakesNoTapsAndClearsAway) {
    ShellRun run("effects-confetti");
    run.play();
    run.mode()->Win();
    ASSERT_TRUE(run.shown(GlobalInfo::CompletePopup));
    auto* popup = run.screen<Quorrel::UICompleted>(GlobalInfo::CompletePopup);
    auto* confetti = popup->object()->getInChildren<Quorrel::Confetti>();
    ASSERT_NE(confetti, nullptr);
    run.frames(2);
    EXPECT_EQ(confetti->alive(), Quorrel::Confetti::kPieces);
    EXPECT_FALSE(confetti->raycastTarget);
    // A piece's whole life in frames, plus ten to spare, after which none may be left.
    run.frames(static_cast<int>(Quorrel::Confetti::kLife * 60) + 10);
    EXPECT_EQ(confetti->alive(), 0);
    // What the popup offers still takes its taps through where the bits flew.
    ASSERT_EQ(run.click("CompletePopup/NoThanksButton"), "");
    EXPECT_FALSE(run.shown(GlobalInfo::CompletePopup));
}

TEST(HomeMenu, TheCoinBarCountsARewardUpAsItsCoinsLandAndShowsSpendingAtOnce) {
    ShellRun run("effects-coins", {.prefsInts = {{"no_menu", 0}}});
    ASSERT_TRUE(run.untilReady());
    CanvasManager::Push(GlobalInfo::HomeMenu);
    auto* home = run.screen<Quorrel::HomeMenu>(GlobalInfo::HomeMenu);
    ASSERT_NE(home, nullptr);
    // The bar component sits on the parent of the text it drives.
    auto* bar = home->moneyText->object()->parent()->get<Quorrel::MoneyBar>();
    ASSERT_NE(bar, nullptr);
    run.frames(2);
    ASSERT_EQ(home->moneyText->text, "0");
    run.gm().userData.setMoney(777);
    // Checked before any frame runs: the change of money itself starts the count.
    EXPECT_TRUE(bar->arriving());
    // The number only ever climbs, and reaches the total once the last coin is in.
    int64_t last = 0;
    bool coinInFlight = false;
    const double end = run.now() + 3;
    // The time limit turns a count that never finishes into a failure below instead of an endless
    // loop.
    while (bar->arriving() && run.now() < end) {
        run.frames(1);
        const int64_t shown = std::stoll(home->moneyText->text);
        EXPECT_GE(shown, last);
        EXPECT_LE(shown, 777);
        last = shown;
        // A coin is in the air for only part of the count, so seeing it once is remembered across
        // frames.
        coinInFlight = coinInFlight || home->object()->findDeep("FlyingCoin0")->activeSelf();
    }
    EXPECT_FALSE(bar->arriving());
    EXPECT_TRUE(coinInFlight);
    EXPECT_EQ(home->moneyText->text, "777");
    // Spending shows at once; a reward gained while the menu was away arrives on its return.
    run.gm().userData.setMoney(500);
    // No frame runs between the change and this check, so a lower total must reach the text at
    // once, without counting down.
    EXPECT_EQ(home->moneyText->text, "500");
    CanvasManager::Pop(GlobalInfo::HomeMenu);
    run.gm().userData.setMoney(800);
    CanvasManager::Push(GlobalInfo::HomeMenu);
    EXPECT_TRUE(bar->arriving());
    // The returning menu still shows the 500 it had when it closed, then counts up to the 800 set
    // in its absence.
    EXPECT_EQ(home->moneyText->text, "500");
    for (int i = 0; i < 300 && bar->arriving(); ++i) // 5 s of game time at most
        run.frames(1);
    EXPECT_FALSE(bar->arriving());
    EXPECT_EQ(home->moneyText->text, "800");
}

TEST(HomeMenu, TheDriverScrollsTheListToAModeButtonOutOfView) {
    // The real table: eleven rows, more than the list shows at once.
    auto rows = GamePlayConfigs::Load(std::string(QUORREL_BINARY_DIR) + "/assets").Items;
    ASSERT_GE(rows.size(), 8u);
    // The first row is made ready so that pressing it later selects its mode instead of opening
    // the locked popup.
    rows[0].isReady = true;
    ShellRun run("effects-scroll", {.rows = rows, .prefsInts = {{"no_menu", 0}}});
    ASSERT_TRUE(run.untilReady());
    CanvasManager::Push(GlobalInfo::HomeMenu);
    const std::string last = ToString(rows.back().modeName);
    ASSERT_EQ(run.click("HomeMenu/" + last), "");
    auto* locked = run.screen<Quorrel::ModeLockedPopup>(GlobalInfo::ModeLockedPopup);
    ASSERT_NE(locked, nullptr);
    // Comparing the mode proves that the press reached the last row and not a neighbour that was
    // in view.
    EXPECT_EQ(locked->selectedLevelData.modeName, rows.back().modeName);
    // And back up to the first.
    CanvasManager::Pop(GlobalInfo::ModeLockedPopup);
    // The list was left scrolled to its end, so now the first row is the one that has to be
    // brought back into view.
    ASSERT_EQ(run.click("HomeMenu/" + ToString(rows[0].modeName)), "");
    EXPECT_EQ(Quorrel::GameManager::currentMode, rows[0].modeName);
}

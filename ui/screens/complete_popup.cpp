/*
 * Shows the result of a won level and passes the player's choice to GameManager. Build makes a
 * coin group and a badge group in the same place; Init fills in and shows one of them and brings
 * in its decline button after a delay. Pressing a button goes through CheckOnClosePopup, which may
 * put an outfit gift before the payout. The payout is a continuation that runs at once or is
 * handed to the gift. Alongside, DropCoins reveals coins up to curMoneyShow, which other methods
 * can raise while it runs.
 */
#include "ui/screens/complete_popup.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "ui/screens/confetti.h"
#include "ui/screens/money_bar.h"
#include "ui/screens/pictures.h"
#include "ui/screens/screen_kit.h"
#include "ui/screens/ui_effects.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace {

using Kit::At;
using Kit::Palette::White;
// The number of coins made in advance. coinCount reads it back from the children, so DropCoins can
// never show more than this.
constexpr int kCoinObjects = 12;
constexpr float kCoinSpread = 110; // canvas units around the bank's centre
constexpr float kCoinSize = 84;

// A big number beside its icon, centred as a pair.
void rewardRow(eng::SceneObject* parent, const std::string& textName, GameIcon icon,
               const std::string& text) {
    eng::SceneObject* row = Kit::Group(parent, textName + "Row", At(0, 0, 600, 150));
    Kit::Icon(row, "Icon", At(-130, 0, 140, 140), icon);
    auto* t = Kit::Label(row, textName, At(80, 4, 300, 150), text, 130, Kit::Palette::Navy)->get<eng::Text>();
    t->alignment = eng::TextAnchor::MiddleLeft;
    // A number too wide for its box runs on in one line instead of breaking.
    t->wrap = false;
}

// The claim button: the ad mark, "Claim xN" and the total beside a small icon.
void claimButton(eng::SceneObject* parent, const std::string& name, const std::string& claimName,
                 const std::string& totalName, GameIcon icon) {
    // The button gets no caption of its own, since its face carries separate labels. The names are
    // parameters because the coin and badge versions share one tree, and onCreate finds their
    // texts by name.
    eng::SceneObject* b = Kit::ButtonObj(parent, name, At(0, -210, 760, 200), "");
    eng::SceneObject* face = Kit::FaceOf(b);
    const eng::Color ink = Kit::Darker(Kit::Palette::Green, 0.5f);
    Kit::Panel(face, "AdMark", {.anchor = {0, 0.5f}, .position = {36, 0}, .size = {130, 100}},
               {0, 0, 0, 0.16f}, 24);
    Kit::Icon(face, "Ad", {.anchor = {0, 0.5f}, .position = {46, 0}, .size = {110, 84}}, GameIcon::Ad);
    // "Claim" and the "0" below are placeholders until Init writes the multiplier and total.
    Kit::Label(face, claimName, At(70, 32, 520, 80), "Claim", 66, White, 5, ink)->get<eng::Text>()->wrap =
        false;
    Kit::Icon(face, "TotalIcon", At(0, -42, 60, 60), icon);
    auto* total =
        Kit::Label(face, totalName, At(120, -40, 180, 64), "0", 52, White, 4, ink)->get<eng::Text>();
    total->alignment = eng::TextAnchor::MiddleLeft;
    total->wrap = false;
}

// Sun rays turning behind a picture.
void rays(eng::SceneObject* parent, float y, float size) {
    // Decoration only, so it must not catch presses.
    Kit::Image(parent, "Rays", At(0, y, size, size), Pictures::SunRays(), {1, 0.8f, 0.3f, 1})->raycastTarget =
        false;
    parent->findChild("Rays")->add<Spin>();
}

} // namespace

std::unique_ptr<eng::SceneObject> UICompleted::Build() {
    auto root = Kit::Popup(
        GlobalInfo::CompletePopup,
        {.size = {940, 1200}, .title = "LEVEL 1", .ribbon = Kit::Palette::Green, .closeButton = false});
    eng::SceneObject* panel = Kit::PanelOf(root.get());
    // Renamed so that onCreate can find the popup's title as levelText.
    Kit::Part(panel, "title")->setName("levelText");
    // Three stars over the ribbon.
    eng::SceneObject* holder = panel->parent();
    // The stars stand at -190, 0 and 190; the middle one is larger (200 against 160) and 30
    // higher. Each is drawn twice: the dark copy is 16 larger and 4 lower, which leaves a rim of 4
    // above and 12 below.
    for (int i = 0; i < 3; ++i) {
        const float x = (i - 1) * 190.0f;
        const float size = i == 1 ? 200.0f : 160.0f;
        Kit::Icon(holder, fmt::format("Star{}", i + 1),
                  At(x, 760 + (i == 1 ? 30.0f : 0.0f), size + 16, size + 16), GameIcon::Star,
                  Kit::Darker(Kit::Palette::Yellow, 0.7f));
        Kit::Icon(holder, fmt::format("StarFace{}", i + 1), At(x, 764 + (i == 1 ? 30.0f : 0.0f), size, size),
                  GameIcon::Star, Kit::Palette::Yellow);
    }

    eng::SceneObject* coin = Kit::Group(panel, "winCoinGroup", At(0, 0, 940, 1200));
    eng::SceneObject* bank = Kit::Group(coin, "piggyBankGroup", At(0, 270, 440, 360));
    rays(bank, 0, 560);
    Kit::Image(bank, "PiggyBank", At(0, -20, 300, 300), Pictures::PiggyBank())->raycastTarget = false;
    eng::SceneObject* coins = Kit::Group(bank, "piggyBankMoneyParent", At(0, 40, 300, 200));
    for (int i = 0; i < kCoinObjects; ++i) {
        eng::SceneObject* c =
            Kit::Icon(coins, fmt::format("Coin{}", i), At(0, 0, kCoinSize, kCoinSize), GameIcon::Coin);
        c->add<DropOnEnable>();
        // Hidden until DropCoins turns them on one at a time.
        c->setActive(false);
    }
    rewardRow(coin, "rewardText", GameIcon::Coin, "100");
    claimButton(coin, "buttonClaim", "multiplyRewardText", "clampText", GameIcon::Coin);
    Kit::TextButton(coin, "NoThanksButton", At(0, -430, 520, 140), "No, thanks");

    eng::SceneObject* badge = Kit::Group(panel, "winBadgeGroup", At(0, 0, 940, 1200));
    rays(badge, 270, 600);
    Kit::Icon(badge, "BigBadge", At(0, 270, 320, 320), GameIcon::Badge);
    rewardRow(badge, "rewardMedalText", GameIcon::Badge, "1");
    claimButton(badge, "buttonClaimMedal", "multiplyRewardMedelText", "clampMedalText", GameIcon::Badge);
    Kit::TextButton(badge, "buttonOk", At(0, -430, 520, 140), "No, thanks");
    // The win bursts over everything, stars included.
    Kit::Fill(root.get(), "Confetti")->add<Confetti>();
    // Added once the parts exist, because onCreate looks them up by name.
    root->add<UICompleted>()->UILayer_ = eUILayer::Popup;
    return root;
}

void UICompleted::onCreate() {
    eng::SceneObject* r = object();
    levelText = Kit::PartAs<eng::Text>(r, "levelText");
    rewardText = Kit::PartAs<eng::Text>(r, "rewardText");
    multiplyRewardText = Kit::PartAs<eng::Text>(r, "multiplyRewardText");
    clampText = Kit::PartAs<eng::Text>(r, "clampText");
    winCoinGroup = Kit::Part(r, "winCoinGroup");
    rewardMedalText = Kit::PartAs<eng::Text>(r, "rewardMedalText");
    multiplyRewardMedelText = Kit::PartAs<eng::Text>(r, "multiplyRewardMedelText");
    clampMedalText = Kit::PartAs<eng::Text>(r, "clampMedalText");
    winBadgeGroup = Kit::Part(r, "winBadgeGroup");
    buttonClaim = Kit::Part(r, "buttonClaim");
    NoThanksButton = Kit::Part(r, "NoThanksButton");
    buttonOk = Kit::Part(r, "buttonOk");
    buttonClaimMedal = Kit::Part(r, "buttonClaimMedal");
    piggyBankGroup = Kit::Part(r, "piggyBankGroup");
    piggyBankMoneyParent = Kit::Part(r, "piggyBankMoneyParent");
    Kit::OnClick(r, "buttonClaim", [this] { OnClickButtonClamp(); });
    Kit::OnClick(r, "buttonClaimMedal", [this] { OnClickButtonClampMedal(); });
    Kit::OnClick(r, "NoThanksButton", [this] { OnClickButtonNoThanks(); });
    Kit::OnClick(r, "buttonOk", [this] { OnClickButtonNoThanksMedal(); });
}

std::string UICompleted::ClaimText(int32_t m) {
    // A multiplier of 1 or less gives plain "Claim"; 3 gives "Claim x3".
    return m < 2 ? "Claim" : fmt::format("Claim x{}", m);
}

void UICompleted::Init(const InitParams& p) {
    // The popup can be initialised again. A delayed reveal left from the previous showing would
    // bring the decline button in too early, and an old coin drop would go on.
    stopAllRoutines();
    // SpawnBonusPiggyBankMoney may have hidden it.
    Kit::SetActive(buttonClaim, true);
    isClicked = false;
    isShow = true;
    // Parameters go by position: level number, reward, multiplier, badge wanted. Left out, they
    // count as 0, 0, 1 and false.
    count = Param<int32_t>(p, 0, 0, "CompletePopup");
    reward = Param<int32_t>(p, 1, 0, "CompletePopup");
    multiply = Param<int32_t>(p, 2, 1, "CompletePopup");
    const bool badgeAsked = Param<bool>(p, 3, false, "CompletePopup");
    Kit::SetText(levelText, fmt::format("LEVEL {}", count));
    GameManager* gm = GameManager::I();
    // The reward is not in the record yet: the coin bar counts up from here once it is.
    if (gm) MoneyBar::NoteTotalSeen(gm->userData.money());
    // A badge needs both the caller's wish and GameManager's consent. Otherwise, or with no
    // GameManager, the same reward number is shown as coins.
    isBadge = badgeAsked && gm && gm->CanCollectBadge();
    if (isBadge) {
        Kit::SetText(rewardMedalText, fmt::format("{}", reward));
        Kit::SetText(multiplyRewardMedelText, ClaimText(multiply));
        // Multiplied in 64 bits: 2000000000 times 3 is 6000000000, which 32 bits cannot hold.
        Kit::SetText(clampMedalText, fmt::format("{}", int64_t{reward} * multiply));
        Kit::SetActive(winBadgeGroup, true);
        Kit::SetActive(winCoinGroup, false);
        // The decline button starts hidden and appears after kDeclineDelay, while the claim button
        // is there from the start.
        Kit::SetActive(buttonOk, false);
        startRoutine(ShowLater(buttonOk, kDeclineDelay));
    } else {
        if (piggyBankGroup && piggyBankGroup->activeSelf()) {
            // The reset also sets curMoneyShow to 0, so the new target has to be assigned after
            // it. The number comes from SpawnMoneyBankNumber, which must have been called before
            // Init to count here.
            ResetPiggyBank();
            curMoneyShow = moneyBankNumber;
            startRoutine(DropCoins());
        }
        Kit::SetText(rewardText, fmt::format("{}", reward));
        Kit::SetText(multiplyRewardText, ClaimText(multiply));
        Kit::SetText(clampText, fmt::format("{}", int64_t{reward} * multiply));
        Kit::SetActive(winCoinGroup, true);
        Kit::SetActive(winBadgeGroup, false);
        Kit::SetActive(NoThanksButton, false);
        startRoutine(ShowLater(NoThanksButton, kDeclineDelay));
    }
}

void UICompleted::Pop() {
    isShow = false;
    BaseUIMenu::Pop();
}

// The reference is taken by value because the routine outlives the call: a coroutine keeps its own
// copy of such parameters across the wait.
eng::Routine UICompleted::ShowLater(eng::Ref<eng::SceneObject> target, float seconds) {
    co_await eng::wait::seconds(seconds);
    Kit::SetActive(target, true);
}

int UICompleted::coinCount() const {
    const eng::SceneObject* p = piggyBankMoneyParent.get();
    return p ? static_cast<int>(p->childCount()) : 0;
}

void UICompleted::ResetPiggyBank() {
    // Hides the coins but keeps the objects, so the next drop uses them again.
    if (eng::SceneObject* p = piggyBankMoneyParent.get())
        for (size_t i = 0; i < p->childCount(); ++i)
            p->child(i)->setActive(false);
    curMoneyShow = 0;
}

// Shows coins in order, one per kCoinDropStep, until curMoneyShow are out. It then keeps waiting
// instead of ending, so raising curMoneyShow later releases more; it ends once all coins are
// shown. With a target of 5 it drops five and waits for the rest.
eng::Routine UICompleted::DropCoins() {
    int i = 0;
    while (i < coinCount()) {
        if (i < curMoneyShow) {
            eng::SceneObject* coin = piggyBankMoneyParent->child(static_cast<size_t>(i));
            // A random point within kCoinSpread of the holder's centre; the layout uses only its x
            // and y.
            const eng::Vec3 offset = eng::Random::global().insideUnitSphere() * kCoinSpread;
            coin->setLocalPosition(offset);
            // The UI lays elements out by their rectangles: the coin lands there.
            if (auto* rt = coin->get<eng::RectTransform>()) rt->anchoredPosition = {offset.x, offset.y};
            coin->setActive(true);
            ++i;
        }
        co_await eng::wait::seconds(kCoinDropStep);
    }
}

void UICompleted::SpawnPiggyBankMoney() {
    curMoneyShow += moneyBankNumber;
    startRoutine(DropCoins());
}

void UICompleted::SpawnBonusPiggyBankMoney() {
    Kit::SetActive(NoThanksButton, false);
    Kit::SetActive(buttonClaim, false);
    // Lifts the target so that the waiting DropCoins releases the remaining coins. With 12 coins
    // and a bank number of 5 set by Init, 5 + 12 - 5 gives 12.
    curMoneyShow = curMoneyShow + coinCount() - moneyBankNumber;
}

void UICompleted::SpawnMoneyBankNumber(int32_t coin) {
    // Changes nothing on screen by itself; the number is used by the next Init or spawn.
    moneyBankNumber = coin;
}

// Decides whether an outfit gift comes before the payout. The continuation is either called here
// or given to ShowUnlockNextOutfit.
void UICompleted::CheckOnClosePopup(std::function<void()> continuation) {
    // Only the first press after Init counts towards the gift; a later one goes straight to the
    // continuation.
    if (isClicked) {
        continuation();
        return;
    }
    isClicked = true;
    GameManager* gm = GameManager::I();
    if (!gm) {
        continuation();
        return;
    }
    UserData& ud = gm->userData;
    // While the second outfit in the list is locked, the gift is offered after any win and the
    // counter below is left untouched.
    if (ud.outfitUnlocks.size() > 1 && !ud.outfitUnlocks[1].isUnlocked) {
        gm->ShowUnlockNextOutfit(continuation);
        return;
    }
    bool gift = false;
    // The counter goes back to 0 in the same save that unlocks the gift.
    ud.Change([&] {
        ud.setCountWinBonusOutfit(ud.countWinBonusOutfit() + 1);
        // The gift comes with every fifth counted win: the counter goes 1, 2, 3, 4, and at 5 it is
        // reset. This return leaves only the lambda, so the method goes on to the line after
        // Change.
        if (ud.countWinBonusOutfit() <= 4) return;
        ud.setCountWinBonusOutfit(0);
        gift = true;
        gm->ShowUnlockNextOutfit(continuation);
    });
    // If there is a gift, it already holds the continuation, and calling it here too would pay the
    // reward twice.
    if (!gift) continuation();
}

void UICompleted::OnClickButtonClamp() {
    // Copied, because the continuation may run after a gift, when the popup could be gone or
    // filled with another level's numbers.
    const int32_t r = reward, m = multiply;
    CheckOnClosePopup([r, m] {
        // Looked up again when the payout runs, not kept from the time of the press.
        if (GameManager* gm = GameManager::I()) gm->OnClickButtonClaim(r, m, nullptr);
    });
}

void UICompleted::OnClickButtonClampMedal() {
    const int32_t r = reward, m = multiply;
    CheckOnClosePopup([r, m] {
        if (GameManager* gm = GameManager::I()) gm->OnClickButtonClaimMedal(r, m);
    });
}

void UICompleted::OnClickButtonNoThanks() {
    const int32_t r = reward;
    // A decline closes the popup before any gift is shown, while the claim handlers leave it open
    // here.
    Pop();
    CheckOnClosePopup([r] {
        if (GameManager* gm = GameManager::I()) gm->OnClickButtonNoThanksUICompleted(r);
    });
}

void UICompleted::OnClickButtonNoThanksMedal() {
    // The multiplier plays no part in a decline; only the plain reward is passed on.
    const int32_t r = reward;
    Pop();
    CheckOnClosePopup([r] {
        if (GameManager* gm = GameManager::I()) gm->OnClickButtonNoThanksMedalUICompleted(r);
    });
}

} // namespace Quorrel

#include "ui/screens/complete_popup.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace {

constexpr int kCoinObjects = 12;
constexpr float kCoinSpread = 60; // canvas units around the bank

Kit::Place at(float x, float y, float w, float h) { return {.anchor = {0.5f, 0.5f}, .position = {x, y}, .size = {w, h}}; }

} // namespace

std::unique_ptr<eng::SceneObject> UICompleted::Build() {
    auto root = Kit::Root(GlobalInfo::CompletePopup);
    Kit::Fill(root.get(), "Shade")->add<eng::UIImage>()->color = Kit::kShade;
    eng::SceneObject* panel = Kit::Panel(root.get(), "Panel", at(0, 0, 900, 1200));
    Kit::Label(panel, "levelText", at(0, 480, 800, 120), "LEVEL 1", 80);
    eng::SceneObject* coin = Kit::Group(panel, "winCoinGroup", at(0, -100, 900, 900));
    Kit::Label(coin, "rewardText", at(0, 250, 600, 120), "100", 90);
    Kit::ButtonObj(coin, "buttonClaim", at(0, -50, 600, 160), "");
    Kit::Label(Kit::Part(coin, "buttonClaim"), "multiplyRewardText", at(0, 25, 600, 80), "Claim", 52);
    Kit::Label(Kit::Part(coin, "buttonClaim"), "clampText", at(0, -40, 600, 60), "300", 40);
    Kit::ButtonObj(coin, "NoThanksButton", at(0, -260, 500, 110), "No, thanks", Kit::kButtonAlt);
    eng::SceneObject* bank = Kit::Group(coin, "piggyBankGroup", at(0, 120, 300, 200));
    eng::SceneObject* coins = Kit::Group(bank, "piggyBankMoneyParent", at(0, 0, 300, 200));
    for (int i = 0; i < kCoinObjects; ++i)
        Kit::Panel(coins, fmt::format("Coin{}", i), at(0, 0, 40, 40), {1, 0.8f, 0.2f, 1})->setActive(false);
    eng::SceneObject* badge = Kit::Group(panel, "winBadgeGroup", at(0, -100, 900, 900));
    Kit::Label(badge, "rewardMedalText", at(0, 250, 600, 120), "1", 90);
    Kit::ButtonObj(badge, "buttonClaimMedal", at(0, -50, 600, 160), "");
    Kit::Label(Kit::Part(badge, "buttonClaimMedal"), "multiplyRewardMedelText", at(0, 25, 600, 80), "Claim", 52);
    Kit::Label(Kit::Part(badge, "buttonClaimMedal"), "clampMedalText", at(0, -40, 600, 60), "2", 40);
    Kit::ButtonObj(badge, "buttonOk", at(0, -260, 500, 110), "No, thanks", Kit::kButtonAlt);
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

std::string UICompleted::ClaimText(int32_t m) { return m < 2 ? "Claim" : fmt::format("Claim x{}", m); }

void UICompleted::Init(const InitParams& p) {
    stopAllRoutines();
    Kit::SetActive(buttonClaim, true);
    isClicked = false;
    isShow = true;
    count = Param<int32_t>(p, 0, 0, "CompletePopup");
    reward = Param<int32_t>(p, 1, 0, "CompletePopup");
    multiply = Param<int32_t>(p, 2, 1, "CompletePopup");
    const bool badgeAsked = Param<bool>(p, 3, false, "CompletePopup");
    Kit::SetText(levelText, fmt::format("LEVEL {}", count));
    GameManager* gm = GameManager::I();
    isBadge = badgeAsked && gm && gm->CanCollectBadge();
    if (isBadge) {
        Kit::SetText(rewardMedalText, fmt::format("{}", reward));
        Kit::SetText(multiplyRewardMedelText, ClaimText(multiply));
        Kit::SetText(clampMedalText, fmt::format("{}", int64_t{reward} * multiply));
        Kit::SetActive(winBadgeGroup, true);
        Kit::SetActive(winCoinGroup, false);
        Kit::SetActive(buttonOk, false);
        startRoutine(ShowLater(buttonOk, kDeclineDelay));
    } else {
        if (piggyBankGroup && piggyBankGroup->activeSelf()) {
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

eng::Routine UICompleted::ShowLater(eng::Ref<eng::SceneObject> target, float seconds) {
    co_await eng::wait::seconds(seconds);
    Kit::SetActive(target, true);
}

int UICompleted::coinCount() const {
    const eng::SceneObject* p = piggyBankMoneyParent.get();
    return p ? static_cast<int>(p->childCount()) : 0;
}

void UICompleted::ResetPiggyBank() {
    if (eng::SceneObject* p = piggyBankMoneyParent.get())
        for (size_t i = 0; i < p->childCount(); ++i) p->child(i)->setActive(false);
    curMoneyShow = 0;
}

eng::Routine UICompleted::DropCoins() {
    int i = 0;
    while (i < coinCount()) {
        if (i < curMoneyShow) {
            eng::SceneObject* coin = piggyBankMoneyParent->child(static_cast<size_t>(i));
            const eng::Vec3 offset = eng::Random::global().insideUnitSphere() * kCoinSpread;
            coin->setLocalPosition(offset);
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
    curMoneyShow = curMoneyShow + coinCount() - moneyBankNumber;
}

void UICompleted::SpawnMoneyBankNumber(int32_t coin) { moneyBankNumber = coin; }

void UICompleted::CheckOnClosePopup(std::function<void()> continuation) {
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
    if (ud.outfitUnlocks.size() > 1 && !ud.outfitUnlocks[1].isUnlocked) {
        gm->ShowUnlockNextOutfit(continuation);
        return;
    }
    ud.setCountWinBonusOutfit(ud.countWinBonusOutfit() + 1);
    if (ud.countWinBonusOutfit() > 4) {
        ud.setCountWinBonusOutfit(0);
        gm->ShowUnlockNextOutfit(continuation);
    } else {
        continuation();
    }
}

void UICompleted::OnClickButtonClamp() {
    const int32_t r = reward, m = multiply;
    CheckOnClosePopup([r, m] {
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
    Pop();
    CheckOnClosePopup([r] {
        if (GameManager* gm = GameManager::I()) gm->OnClickButtonNoThanksUICompleted(r);
    });
}

void UICompleted::OnClickButtonNoThanksMedal() {
    const int32_t r = reward;
    Pop();
    CheckOnClosePopup([r] {
        if (GameManager* gm = GameManager::I()) gm->OnClickButtonNoThanksMedalUICompleted(r);
    });
}

} // namespace Quorrel

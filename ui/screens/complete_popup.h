#pragma once
// The win popup ("CompletePopup"): the reward, and the multiplied reward for a rewarded
// ad, as coins or as badges. Init takes [win count int32, reward int32, multiply int32,
// is-badge bool]. The first close after an opening may first give an outfit.
#include <functional>

#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"

namespace Quorrel {

class UICompleted : public Orvane::UI::UIMenuOf<UICompleted> {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static inline bool isShow = false;
    static constexpr float kDeclineDelay = 2;    // seconds before a decline button shows
    static constexpr float kCoinDropStep = 0.2f; // seconds between dropped coins

    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::Text> rewardText, multiplyRewardText, clampText;
    eng::Ref<eng::SceneObject> winCoinGroup;
    eng::Ref<eng::Text> rewardMedalText, multiplyRewardMedelText, clampMedalText;
    eng::Ref<eng::SceneObject> winBadgeGroup;
    eng::Ref<eng::SceneObject> buttonClaim, NoThanksButton, buttonOk, buttonClaimMedal;
    eng::Ref<eng::SceneObject> piggyBankGroup, piggyBankMoneyParent;
    int32_t moneyBankNumber = 6;
    int32_t curMoneyShow = 0;
    bool isClicked = false;
    int32_t count = 0;
    int32_t reward = 0;
    int32_t multiply = 0;
    bool isBadge = false; // the badge layout is showing

    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;
    void OnClickButtonClamp();
    void OnClickButtonClampMedal();
    void OnClickButtonNoThanks();
    void OnClickButtonNoThanksMedal();
    // The first call after an opening may give an outfit first; later calls go straight on.
    void CheckOnClosePopup(std::function<void()> continuation);
    void ResetPiggyBank();
    void SpawnPiggyBankMoney();
    void SpawnBonusPiggyBankMoney();
    void SpawnMoneyBankNumber(int32_t coin);
    // "Claim" for a multiplier below 2, else "Claim x<n>".
    static std::string ClaimText(int32_t multiply);

  protected:
    void onCreate() override;

  private:
    eng::Routine ShowLater(eng::Ref<eng::SceneObject> target, float seconds);
    eng::Routine DropCoins();
    int coinCount() const;
};

} // namespace Quorrel

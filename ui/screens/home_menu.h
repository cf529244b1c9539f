#pragma once
// The mode list: one button per table row in table order (a scrolling list), the coin and
// badge totals, and the way to the skin shop, the settings and the remove-ads offer.
#include <vector>

#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"
#include "shell/game/screen_hooks.h"
#include "ui/screens/ui_game_button.h"

namespace Quorrel {

class HomeMenu : public Orvane::UI::UIMenuOf<HomeMenu> {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static inline bool isShow = false;
    // Refresh locks and counters / rebuild the list from the table order on the next opening.
    static inline bool& needUpdate = ScreenFlags::homeMenuNeedUpdate;
    static inline bool& needRefreshList = ScreenFlags::homeMenuNeedRefreshList;

    eng::Ref<eng::SceneObject> templateGameButton;
    eng::Ref<eng::SceneObject> listGameContent;
    std::vector<eng::Ref<UIGameButton>> _items;
    eng::Ref<eng::Text> moneyText;
    eng::Ref<eng::Text> badgeText; // the badge total beside the coins
    eng::Ref<eng::SceneObject> removeAdsButton, buttonSkin, buttonSetting;

    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;
    void InitListGame();
    void UpdateUI();
    void UpdateAdsButton();

  protected:
    void onCreate() override;

  private:
    void showMoney();
};

} // namespace Quorrel

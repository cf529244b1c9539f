#pragma once
// The remove-ads offer ("RemoveAdsPopup", from the home menu and the shell's periodic
// offer): the store's price of "removeads" and a buy button; a bought pack closes it, a
// failed or cancelled purchase leaves it open.
#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"

namespace Quorrel {

class RemoveAdsPopup : public Orvane::UI::UIMenuOf<RemoveAdsPopup> {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static constexpr const char* kPurchaseLocation = "mainmenu";
    static constexpr float kOffsetY = 100; // canvas units the panel sits above the centre
    static inline bool isShow = false;

    eng::Ref<eng::SceneObject> buttonRemoveAds, closeButton;
    eng::Ref<eng::Text> PriceText;
    eng::Ref<eng::SceneObject> IosImage, AndroidImage;

    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;
    void OnClickButtonRemoveAds();
    // The display price of the active "removeads" package ("" without a catalogue).
    void UpdatePrice();

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

  private:
    int priceListener_ = 0;
};

} // namespace Quorrel

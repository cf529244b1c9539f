#pragma once
// The skin and outfit shop ("SkinPopup"). Skins are bought with coins or unlocked by one
// watched rewarded ad; outfits come only from the win popup's gifts and are chosen here.
// Owned choices apply to the player record at once; closing tells every avatar to
// re-dress (GameManager::onOutfitChanged). It opens on what the player wears.
//
// The previews are live figures on a small stage of their own in the world (lit floor,
// backdrop, soft shadows) seen by the shop's camera, which is the main camera while the
// shop is open: the renderer has no render targets, so the shop leaves the upper part
// of the screen open and the stage shows there. The stage stands far from every mode's
// ground and the camera's far clip ends before anything else.
#include <vector>

#include "data/tables/skin_config.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"
#include "shell/game/screen_hooks.h"
#include "ui/screens/skin_items.h"

namespace eng {
class Animator;
class Image;
class Camera;
} // namespace eng

namespace Quorrel {

class SkinPopup : public Orvane::UI::UIMenuOf<SkinPopup> {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static constexpr const char* kAdLocation = "SkinPopup";
    static constexpr int32_t kOutfitPreviewSkins[3] = {12, 20, 17}; // previews 1, 2, 3
    static inline bool& IsNeedUpdate = ScreenFlags::skinPopupIsNeedUpdate;
    static inline bool IsShow = false;

    eng::Ref<SkinButtonTab> buttonSkin, buttonOutfit;
    eng::Ref<eng::SceneObject> listSkins, listOutfits, outfitContainer;
    eng::Ref<eng::SceneObject> buttonBack, buttonUnlockByCoin, buttonUnlockByAds;
    eng::Ref<eng::Text> textCharacterName, textCoinPrice, textMoney;
    eng::Ref<eng::Animator> characterAnimator1, characterAnimator2, characterAnimator3;
    eng::Ref<eng::SceneObject> shadow1, shadow2, shadow3;
    eng::Ref<eng::SceneObject> skinItemTemplate, outfitItemTemplate;
    Data::SkinConfig skinConfig; // the skin on show
    std::vector<eng::Ref<SkinItemUi>> skinItems;
    std::vector<eng::Ref<OutfitItemUi>> outfitItems;
    std::vector<eng::Ref<OutfitItemUi>> pool; // outfit tiles, reused
    eng::Ref<SkinItemUi> skinSelected;
    eng::Ref<OutfitItemUi> outfitSelected;
    bool isSkin = true;

    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;
    void InitListSkins();
    void CheckUpdateUI();
    void OnChooseSkin(SkinItemUi* item);
    void OnChooseOutfit(OutfitItemUi* item);
    void OnButtonSkinClick();
    void OnButtonOutfitClick();
    void OnClickButtonUnlockByCoin();
    void OnClickButtonUnlockByAds();
    void UnlockSkin();
    // A price the player cannot pay: the coin button shakes and the coin bar flashes.
    void ShowNotEnoughCoins();

    // The dressing routines (shared with the outfit gift and every contestant).
    static bool ChangeSkin(eng::SceneObject& viewer, const Data::SkinConfig& config, int32_t outfit);
    static bool SetMeshRender(eng::SceneObject& viewer, const eng::SceneObject& origin,
                              std::string_view childName, const std::shared_ptr<eng::Image>& texture,
                              bool isUpdateHead);
    static bool SetSkinnedMeshRenderer(eng::SceneObject& viewer, const eng::SceneObject& origin,
                                       std::string_view childName,
                                       const std::shared_ptr<eng::Image>& texture);

    // The shop's stage and camera (null before the shop was first made).
    eng::SceneObject* stage() const { return stage_.get(); }
    eng::Camera* stageCamera() const;

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    // --- the stage (skin_popup_stage.cpp)
    void BuildStage();
    void SetStageVisible(bool visible);
    eng::Routine RoutineAppear(eng::Ref<eng::Animator> preview, int idle, int win);
    void PlayAppear(std::initializer_list<eng::Animator*> previews);
    void TurnToFront(eng::Animator* preview);

    OutfitItemUi* TakeOutfitItem();
    void ShowMoney();
    void ShowUnlockButtons(bool coin, bool ads);
    eng::Ref<eng::SceneObject> stage_;
    int moneyListener_ = 0;
};

} // namespace Quorrel

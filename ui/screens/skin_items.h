#pragma once
// The shop's parts: a skin's tile (SkinItemUi), an outfit's tile (OutfitItemUi) and the
// two tabs (SkinButtonTab). A tile shows its picture, a selection ring, and while
// locked a padlock with its price (coins) or the watch-an-ad badge.
#include "data/record/user_data.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"

namespace Quorrel {

class SkinPopup;

namespace ShopColors {
const eng::Color Unlocked = eng::Color::rgb(0xFFFFFF);
const eng::Color LockAds = eng::Color::rgb(0xD9F2DF);
const eng::Color LockCash = eng::Color::rgb(0xFFF1C7);
const eng::Color TabActive = eng::Color::rgb(0xFFC21A);
const eng::Color TabDeActive = eng::Color::rgb(0x46557F);
} // namespace ShopColors

// What a skin's and an outfit's tile share: the background, picture, ad badge, selection
// ring and padlock, found by name in the tile.
class ShopTile {
  public:
    eng::Ref<eng::UIImage> imgBackground, imgAvatar;
    eng::Ref<eng::SceneObject> groupFree, objSelected, objLock;

    void SetSelected();
    void SetNormal();

  protected:
    // Finds the parts once; false when they were found already.
    bool bindTile(eng::SceneObject* tile);

  private:
    bool bound_ = false;
};

class SkinItemUi : public Orvane::UI::UICompOf<SkinItemUi>, public ShopTile {
  public:
    // The tile's template (the first tile of the list).
    static eng::SceneObject* BuildTemplate(eng::SceneObject* parent, const std::string& name);

    eng::Ref<eng::Text> textPrice;
    // Background tints by state (the pictures are drawn in code).
    eng::Color spriteBackgroundUnlocked = ShopColors::Unlocked;
    eng::Color spriteBackgroundLockAds = ShopColors::LockAds;
    eng::Color spriteBackgroundLockCash = ShopColors::LockCash;
    Data::SkinConfig skinConfig;
    eng::Ref<SkinPopup> skinPopup;

    void Init(const Data::SkinConfig& skin, SkinPopup* popup);
    void UpdateAvatar();
    void UpdateState();
    // The player's record of this skin (null when it has none).
    SkinUnlock* skinUnlock() const;
    bool isOwned() const;

  protected:
    void onCreate() override;

  private:
    void bind();
};

class OutfitItemUi : public Orvane::UI::UICompOf<OutfitItemUi>, public ShopTile {
  public:
    static eng::SceneObject* BuildTemplate(eng::SceneObject* parent, const std::string& name);

    int32_t outfitId = 0;
    eng::Color spriteBackgroundUnlocked = ShopColors::Unlocked;
    eng::Color spriteBackgroundLock = eng::Color::rgb(0xE4E1DA);
    Data::OutfitConfig outfitConfig;
    eng::Ref<SkinPopup> skinPopup;

    void Init(const Data::OutfitConfig& outfit, SkinPopup* popup);
    void UpdateState();
    OutfitUnlock* outfitUnlock() const;
    bool isOwned() const;

  protected:
    void onCreate() override;

  private:
    void bind() { bindTile(object()); }
};

class SkinButtonTab : public Orvane::UI::UICompOf<SkinButtonTab> {
  public:
    eng::Ref<eng::UIImage> imgBg;
    eng::Ref<eng::SceneObject> objChoose;
    eng::Color spriteActive = ShopColors::TabActive;
    eng::Color spriteDeActive = ShopColors::TabDeActive;

    void SetActive();
    void SetDeActive();
    bool isActive() const { return active_; }

  protected:
    void onCreate() override;

  private:
    void bind();
    bool active_ = false;
};

} // namespace Quorrel

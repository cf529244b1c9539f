/*
 * Builds the shop's skin and outfit tiles and keeps them and the tabs in step with the player's
 * record. buildTile creates the parts under fixed names and bindTile finds them again by those
 * names, so both must change together. Init stores a tile's config and popup, sets its picture and
 * clears its selection, and UpdateState then picks lock, badge and tint from what the player owns.
 * A press just passes the tile to its SkinPopup.
 */
#include "ui/screens/skin_items.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "shell/game/game_manager.h"
#include "ui/screens/popup_parts.h"
#include "ui/screens/skin_pictures.h"
#include "ui/screens/skin_popup.h"

namespace Quorrel {

using namespace Orvane::UI;
namespace P = PopupParts;

namespace {

constexpr float kTile = 156; // canvas units

// Null while there is no GameManager; the tiles then count as not owned and the skin pictures use
// outfit 0.
UserData* record() {
    GameManager* gm = GameManager::I();
    return gm ? &gm->userData : nullptr;
}

// A rounded frame, 9-sliced: only the rim is drawn.
eng::Sprite ringSprite() {
    // Painted on the first call and shared by every tile's ring afterwards.
    static const eng::Sprite ring = [] {
        constexpr int r = 40, rim = 10, n = 2 * r + 4;
        auto img = std::make_shared<eng::Image>(n, n);
        // Signed distance from a point to a rounded square centred on the origin: negative inside,
        // positive outside.
        const auto box = [](float px, float py, float half, float radius) {
            const float qx = std::abs(px) - half + radius, qy = std::abs(py) - half + radius;
            return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
                   radius;
        };
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres, measured from the middle of the image.
                const float px = x + 0.5f - n * 0.5f, py = y + 0.5f - n * 0.5f;
                const float outer = box(px, py, n * 0.5f - 1, r),
                            inner = box(px, py, n * 0.5f - 1 - rim, r - rim);
                // Opaque inside the outer shape and outside the inner one, with a soft edge one
                // pixel wide. On the middle row, n is 84 and the outer half size 41, so x = 0
                // gives 0, x = 1 to 10 give full alpha, and x = 11 gives 0 again.
                const float a = std::clamp(0.5f - outer, 0.0f, 1.0f) * std::clamp(0.5f + inner, 0.0f, 1.0f);
                uint8_t* p = img->pixel(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(a * 255);
            }
        // The border must hold the whole rounded corner: 41 pixels on each side cover the radius
        // of 40 and the one-pixel margin, leaving 2 of the 84 to stretch.
        const float b = r + 1;
        return eng::Sprite{img, {0, 0, 1, 1}, {b, b, b, b}, 1};
    }();
    return ring;
}

// The parts every tile has: background, picture, selection ring, lock, ad badge.
eng::SceneObject* buildTile(eng::SceneObject* parent, const std::string& name, bool withPrice) {
    eng::SceneObject* tile = P::Rounded(parent, name, P::At(0, 0, kTile, kTile), {1, 1, 1, 1}, 32);
    // The sprite stays empty until Init sets it. The picture takes no raycasts, so a press on it
    // goes to the tile, which carries the Button.
    P::Picture(tile, "imgAvatar", P::At(0, 4, kTile - 24, kTile - 24), eng::Sprite{})->raycastTarget = false;
    eng::SceneObject* lock =
        P::Rounded(tile, "objLock", P::At(0, 0, kTile, kTile), {0.09f, 0.12f, 0.25f, 0.18f}, 32);
    lock->get<eng::UIImage>()->raycastTarget = false;
    // The lock sits in the corner, so the face it locks stays in view.
    eng::SceneObject* badge = P::Rounded(lock, "LockBadge", P::At(50, 50, 54, 54), P::Colors::Navy, 27);
    badge->get<eng::UIImage>()->raycastTarget = false;
    P::IconImage(badge, "Lock", P::At(0, 1, 34, 34), GameIcon::Lock);
    if (withPrice) {
        // The tag is a child of the lock, so it disappears with the lock once the skin is owned.
        eng::SceneObject* tag = P::Rounded(lock, "PriceTag", P::At(0, -50, 140, 46), P::Colors::Navy, 23);
        tag->get<eng::UIImage>()->raycastTarget = false;
        P::IconImage(tag, "Coin", P::At(-46, 0, 36, 36), GameIcon::Coin);
        P::Caption(tag, "textPrice", P::At(16, 0, 90, 40), "", 30, P::Colors::Yellow)->alignment =
            eng::TextAnchor::MiddleLeft;
    }
    eng::SceneObject* free = P::Rounded(tile, "groupFree", P::At(0, -56, 128, 46), P::Colors::Green, 23);
    free->get<eng::UIImage>()->raycastTarget = false;
    P::IconImage(free, "Ad", P::At(-38, 0, 38, 38), GameIcon::Ad);
    P::Caption(free, "Label", P::At(14, 0, 74, 40), "FREE", 28, {1, 1, 1, 1});
    // The ring is 16 units larger than the tile and so stands out 8 on each side.
    eng::SceneObject* ring =
        P::Rounded(tile, "objSelected", P::At(0, 0, kTile + 16, kTile + 16), {1, 1, 1, 1}, 40);
    auto* ringImage = ring->get<eng::UIImage>();
    ringImage->sprite = ringSprite();
    ringImage->color = P::Colors::Yellow;
    ringImage->raycastTarget = false;
    tile->add<eng::Button>();
    tile->add<P::PressGrow>();
    return tile;
}

} // namespace

// --- what both tiles share

bool ShopTile::bindTile(eng::SceneObject* o) {
    // The flag is set before the lookups, so they run once even if a part is not found; the tile's
    // parts must exist by the first call.
    if (bound_) return false;
    bound_ = true;
    imgBackground = o->get<eng::UIImage>();
    imgAvatar = Kit::PartAs<eng::UIImage>(o, "imgAvatar");
    groupFree = Kit::Part(o, "groupFree");
    objSelected = Kit::Part(o, "objSelected");
    objLock = Kit::Part(o, "objLock");
    return true;
}

void ShopTile::SetSelected() {
    Kit::SetActive(objSelected, true);
}
void ShopTile::SetNormal() {
    Kit::SetActive(objSelected, false);
}

// --- skin tile

eng::SceneObject* SkinItemUi::BuildTemplate(eng::SceneObject* parent, const std::string& name) {
    eng::SceneObject* tile = buildTile(parent, name, true);
    tile->add<SkinItemUi>();
    return tile;
}

void SkinItemUi::bind() {
    // Both onCreate and Init call this, so it doesn't matter which comes first. The price text is
    // looked up along with the shared parts, on the first call.
    if (bindTile(object())) textPrice = Kit::PartAs<eng::Text>(object(), "textPrice");
}

void SkinItemUi::onCreate() {
    bind();
    if (auto* b = object()->get<eng::Button>())
        b->onClick.add([this] {
            // The popup is read at the moment of the press, so the listener can be added before
            // Init sets it; without a popup the press does nothing.
            if (SkinPopup* p = skinPopup.get()) p->OnChooseSkin(this);
        });
}

SkinUnlock* SkinItemUi::skinUnlock() const {
    UserData* u = record();
    return u ? u->GetSkin(skinConfig.id) : nullptr;
}

bool SkinItemUi::isOwned() const {
    const SkinUnlock* s = skinUnlock();
    return s && s->isUnlocked;
}

// Leaves the tile unselected, so a caller that wants the ring must call SetSelected afterwards.
// The config has to be stored first, because both updates read it.
void SkinItemUi::Init(const Data::SkinConfig& skin, SkinPopup* popup) {
    bind();
    skinConfig = skin;
    skinPopup = popup;
    UpdateAvatar();
    SetNormal();
    UpdateState();
}

void SkinItemUi::UpdateAvatar() {
    const UserData* u = record();
    const int32_t outfit = u ? u->currentOutfit() : 0;
    const auto& entries = skinConfig.outfitConfigs;
    // Uses the config's picture path for the outfit being worn, or composes one when the index is
    // outside the list: skin 3 with outfit 2 gives "UI/Skins/Skin_03/Outfit_2".
    const std::string path = outfit >= 0 && static_cast<size_t>(outfit) < entries.size()
                                 ? entries[static_cast<size_t>(outfit)].outfitAvatar
                                 : fmt::format("UI/Skins/Skin_{:02}/Outfit_{}", skinConfig.id, outfit);
    if (eng::UIImage* im = imgAvatar.get()) {
        im->sprite = SkinPictures::AvatarByPath(path);
        im->preserveAspect = true;
    }
}

void SkinItemUi::UpdateState() {
    // An owned skin shows neither lock nor badge. A locked one shows the lock, with the price tag
    // if it is sold for cash and the free badge for any other unlock type.
    const bool owned = isOwned();
    const bool cash = skinConfig.unlockType == UnlockType::Cash;
    if (eng::UIImage* bg = imgBackground.get())
        bg->color = owned  ? spriteBackgroundUnlocked
                    : cash ? spriteBackgroundLockCash
                           : spriteBackgroundLockAds;
    Kit::SetActive(objLock, !owned);
    Kit::SetActive(groupFree, !owned && !cash);
    // The tag is searched for under objLock, where buildTile put it.
    if (eng::SceneObject* tag = objLock ? objLock->findChild("PriceTag") : nullptr) tag->setActive(cash);
    Kit::SetText(textPrice, fmt::format("{}", skinConfig.price));
}

// --- outfit tile

eng::SceneObject* OutfitItemUi::BuildTemplate(eng::SceneObject* parent, const std::string& name) {
    eng::SceneObject* tile = buildTile(parent, name, false);
    tile->add<OutfitItemUi>();
    return tile;
}

void OutfitItemUi::onCreate() {
    bind();
    if (auto* b = object()->get<eng::Button>())
        b->onClick.add([this] {
            if (SkinPopup* p = skinPopup.get()) p->OnChooseOutfit(this);
        });
}

OutfitUnlock* OutfitItemUi::outfitUnlock() const {
    UserData* u = record();
    return u ? u->GetOutfit(outfitId) : nullptr;
}

bool OutfitItemUi::isOwned() const {
    const OutfitUnlock* o = outfitUnlock();
    return o && o->isUnlocked;
}

// outfitId must be set before this call: Init does not take it from the config, yet the fallback
// picture path and the ownership check both use it.
void OutfitItemUi::Init(const Data::OutfitConfig& outfit, SkinPopup* popup) {
    bind();
    outfitConfig = outfit;
    skinPopup = popup;
    if (eng::UIImage* im = imgAvatar.get()) {
        im->sprite = SkinPictures::OutfitByPath(
            outfit.icon.empty() ? fmt::format("UI/Outfits/Outfit_{}", outfitId) : outfit.icon);
        im->preserveAspect = true;
    }
    SetNormal();
    UpdateState();
}

void OutfitItemUi::UpdateState() {
    const bool owned = isOwned();
    if (eng::UIImage* bg = imgBackground.get())
        bg->color = owned ? spriteBackgroundUnlocked : spriteBackgroundLock;
    // buildTile gives every tile the ad badge; outfit tiles keep it hidden, locked or not.
    Kit::SetActive(groupFree, false);
    Kit::SetActive(objLock, !owned);
}

// --- tabs

void SkinButtonTab::onCreate() {
    bind();
}

// Each lookup repeats while its reference is empty, so SetActive and SetDeActive also work before
// onCreate has run.
void SkinButtonTab::bind() {
    if (!imgBg) imgBg = object()->get<eng::UIImage>();
    if (!objChoose) objChoose = object()->findChild("objChoose");
}

void SkinButtonTab::SetActive() {
    bind();
    active_ = true;
    if (eng::UIImage* bg = imgBg.get()) bg->color = spriteActive;
    Kit::SetActive(objChoose, true);
}

void SkinButtonTab::SetDeActive() {
    bind();
    active_ = false;
    if (eng::UIImage* bg = imgBg.get()) bg->color = spriteDeActive;
    Kit::SetActive(objChoose, false);
}

} // namespace Quorrel

#include "ui/screens/promo_tile.h"

#include <algorithm>

#include "framework/promo/orvane_promo_manager.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel {

using namespace Orvane::UI;
using Orvane::Promo::OrvanePromoManager;
using Orvane::Promo::OrvanePromoPlayer;

namespace {

// Canvas units: bottom left, beside the skins button and under the mode list.
constexpr eng::Vec2 kPosition{34, 62};
constexpr eng::Vec2 kSize{186, 186};
constexpr float kFrame = 7; // the white frame around the video
constexpr int kRadius = 22; // small enough that the square video's corners stay inside the frame
constexpr float kLipDrop = 12;

} // namespace

void PromoTile::Build(eng::SceneObject* screenRoot) {
    eng::SceneObject* tile =
        Kit::Group(screenRoot, "promoTile", {.anchor = {0, 0}, .position = kPosition, .size = kSize});
    tile->add<eng::CanvasGroup>();
    // A darker lip under the frame, as under the buttons beside it.
    Kit::Panel(tile, "Lip", Kit::At(0, -kLipDrop, kSize.x, kSize.y), Kit::Darker(Kit::Palette::Night, 0.8f),
               kRadius)
        ->get<eng::UIImage>()
        ->raycastTarget = false;
    Kit::Panel(tile, "Frame", Kit::At(0, 0, kSize.x, kSize.y), Kit::Palette::White, kRadius)
        ->get<eng::UIImage>()
        ->raycastTarget = false;
    eng::SceneObject* window =
        Kit::Group(tile, "Window", Kit::At(0, 0, kSize.x - 2 * kFrame, kSize.y - 2 * kFrame));
    window->add<eng::RectMask>();
    eng::SceneObject* video = Kit::Fill(window, "promoPlayer");
    video->add<eng::UIImage>()->color = {0, 0, 0, 1};
    video->add<eng::Button>();
    auto* p = video->add<OrvanePromoPlayer>();
    p->location = kLocation;
    p->loop = true;
    p->autoPlay = true;
    p->sound = false;
    video->setActive(false); // until a promotion is ready
    eng::SceneObject* badge = Kit::Panel(
        tile, "Badge", {.anchor = {0.5f, 1}, .position = {0, 14}, .size = {150, 44}}, Kit::Palette::Red, 22);
    badge->get<eng::UIImage>()->raycastTarget = false;
    Kit::Label(badge, "Label", Kit::At(0, 1, 140, 40), "NEW GAME", 28, Kit::Palette::White);
    tile->add<PromoTile>();
}

void PromoTile::onCreate() {
    group = object()->get<eng::CanvasGroup>();
    if (eng::SceneObject* video = Kit::Part(object(), "promoPlayer"))
        player = video->get<OrvanePromoPlayer>();
    // A new list may not hold the promotion on show: play again from what is ready then.
    eng::Ref<PromoTile> self(this);
    listListener_ = OrvanePromoManager::EventOnDataChanged.add([self] {
        if (PromoTile* t = self.get(); t && t->player) t->player->object()->setActive(false);
    });
}

void PromoTile::onDestroy() {
    OrvanePromoManager::EventOnDataChanged.remove(listListener_);
}

void PromoTile::onUpdate(float) {
    OrvanePromoPlayer* p = player.get();
    if (!p) return;
    const OrvanePromoManager* manager = OrvanePromoManager::Find();
    const bool ready = manager && manager->IsDataReady(kLocation);
    if (p->object()->activeSelf() != ready) p->object()->setActive(ready);
    if (eng::CanvasGroup* g = group.get()) {
        const bool shown = ready && p->IsShowing();
        g->alpha = shown ? 1.0f : 0.0f;
        g->interactable = g->blocksRaycasts = shown;
    }
}

void PromoTile::onLateUpdate(float) {
    // The video fills the square window: the middle of a tall or wide picture is shown.
    OrvanePromoPlayer* p = player.get();
    eng::UIImage* image = p ? p->mRawImage.get() : nullptr;
    if (!image || !image->sprite.image) return;
    const float w = static_cast<float>(image->sprite.image->width),
                h = static_cast<float>(image->sprite.image->height);
    if (w <= 0 || h <= 0) return;
    const float keepU = std::min(1.0f, h / w), keepV = std::min(1.0f, w / h);
    image->sprite.uvRect = {0.5f - keepU / 2, 0.5f - keepV / 2, 0.5f + keepU / 2, 0.5f + keepV / 2};
}

} // namespace Quorrel

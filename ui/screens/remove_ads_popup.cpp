/*
 * Builds the remove-ads offer, keeps its price current and starts the purchase. onCreate binds the
 * parts that Build named; while the popup is enabled it listens for refreshed store packages, and
 * UpdatePrice writes the price again. A press on the buy button goes to the purchase manager,
 * whose callback closes the popup on success. The manager is looked up anew for a price or a
 * purchase and may be absent.
 */
#include "ui/screens/remove_ads_popup.h"

#include "shell/game/game_iap.h"
#include "shell/game/global_info.h"
#include "ui/screens/popup_parts.h"

namespace Quorrel {

using namespace Orvane::UI;
namespace P = PopupParts;

std::unique_ptr<eng::SceneObject> RemoveAdsPopup::Build() {
    auto root = Kit::Root(GlobalInfo::RemoveAdsPopup);
    // The offer opens by itself as a level starts: it sits high, with its buy button
    // above the HUD's "TAP TO PLAY", so a tap meant to play never lands on it.
    eng::SceneObject* panel = P::Frame(root.get(), {.size = {900, 1000},
                                                    .title = "NO ADS",
                                                    .ribbon = P::Colors::Red,
                                                    .closeName = "closeButton",
                                                    .offsetY = kOffsetY});
    // The store badge: one picture per store; only this platform's is kept.
    for (const char* name : {"IosImage", "AndroidImage"}) {
        // Both pictures have the same place and size; onCreate destroys the first and shows the
        // second.
        eng::SceneObject* art = P::Rounded(panel, name, P::At(0, 290, 500, 330), P::Colors::Navy, 60);
        art->get<eng::UIImage>()->raycastTarget = false;
        eng::SceneObject* tv = P::Rounded(art, "Screen", P::At(0, 25, 320, 200), {1, 1, 1, 1}, 30);
        P::IconImage(tv, "Ad", P::At(0, 0, 160, 160), GameIcon::Ad, P::Colors::Red);
        // A red bar crossing the ad out.
        eng::SceneObject* bar = P::Rounded(art, "Cross", P::At(0, 25, 380, 36), P::Colors::Red, 18);
        bar->setLocalEuler({0, 0, -32});
        P::Caption(art, "Tag", P::At(0, -125, 480, 64), "Play without breaks", 42, {1, 1, 1, 1});
    }
    P::Caption(panel, "pitch", P::At(0, 70, 800, 100), "Remove all ads forever!", 60, P::Colors::Ink);
    P::Caption(panel, "subPitch", P::At(0, 0, 800, 64), "Rewarded videos stay yours to choose.", 38,
               P::Colors::InkSoft);
    eng::SceneObject* buy =
        P::Button(panel, "buttonRemoveAds", P::At(0, -150, 640, 170), "", P::Colors::Green);
    // Sits on the button's face and starts empty; UpdatePrice fills it.
    eng::Text* price = P::Caption(P::FaceOf(buy), "PriceText", P::At(0, 4, 580, 140), "", 76, {1, 1, 1, 1}, 5,
                                  P::Darker(P::Colors::Green, 0.5f));
    price->richText = true;
    P::Caption(panel, "restoreNote", P::At(0, -300, 760, 60), "One-time purchase", 34, P::Colors::InkSoft);
    root->add<RemoveAdsPopup>()->UILayer_ = eUILayer::Popup;
    return root;
}

void RemoveAdsPopup::onCreate() {
    eng::SceneObject* r = object();
    buttonRemoveAds = Kit::Part(r, "buttonRemoveAds");
    closeButton = Kit::Part(r, "closeButton");
    PriceText = Kit::PartAs<eng::Text>(r, "PriceText");
    IosImage = Kit::Part(r, "IosImage");
    AndroidImage = Kit::Part(r, "AndroidImage");
    Kit::OnClick(r, "buttonRemoveAds", [this] { OnClickButtonRemoveAds(); });
    Kit::OnClick(r, "closeButton", [this] { Pop(); });
    if (eng::SceneObject* ios = IosImage.get()) eng::destroy(ios);
    Kit::SetActive(AndroidImage, true);
}

void RemoveAdsPopup::onEnable() {
    // Reads the price at once, because a refresh that came while the popup was disabled was not
    // heard. The listener below captures this, so onDisable must remove it.
    UpdatePrice();
    priceListener_ = Orvane::IAP::IAPManager::EventOnIAPPackRefreshed.add([this] { UpdatePrice(); });
}

void RemoveAdsPopup::onDisable() {
    Orvane::IAP::IAPManager::EventOnIAPPackRefreshed.remove(priceListener_);
}

void RemoveAdsPopup::UpdatePrice() {
    const auto* iap = Orvane::IAP::IAPManager::Find();
    const auto* pack = iap ? iap->GetActivePackage(GameIAP::REMOVE_ADS_PACK) : nullptr;
    // Without a manager or an active package the price turns blank instead of keeping an old
    // value.
    Kit::SetText(PriceText, pack ? pack->DisplayPrice : std::string());
}

void RemoveAdsPopup::Init(const InitParams&) {
    // Static, so it tells for the class, not for one popup object, whether the offer is up.
    isShow = true;
}

void RemoveAdsPopup::Pop() {
    // The purchase callback may call this after the player has already closed the popup; then
    // nothing happens.
    if (!IsOpen()) return;
    isShow = false;
    BaseUIMenu::Pop();
}

void RemoveAdsPopup::OnClickButtonRemoveAds() {
    auto* iap = Orvane::IAP::IAPManager::Find();
    if (!iap) {
        eng::log::warn("RemoveAdsPopup: no purchase manager; nothing bought");
        return;
    }
    // The store may answer after the popup is gone, so the callback holds a Ref and checks it; a
    // captured this could dangle by then.
    eng::Ref<RemoveAdsPopup> self(this);
    iap->PurchaseItem(
        GameIAP::REMOVE_ADS_PACK,
        [self](bool success, const std::string& message) {
            if (!success) {
                eng::log::info("Remove-ads purchase did not go through: {}", message);
                return;
            }
            if (RemoveAdsPopup* p = self.get()) p->Pop();
        },
        kPurchaseLocation);
}

} // namespace Quorrel

#include "ui/screens/remove_ads_popup.h"

#include "shell/game/game_iap.h"
#include "shell/game/global_info.h"
#include "ui/screens/popup_parts.h"

namespace Quorrel {

using namespace Orvane::UI;
namespace P = PopupParts;

std::unique_ptr<eng::SceneObject> RemoveAdsPopup::Build() {
    auto root = Kit::Root(GlobalInfo::RemoveAdsPopup);
    eng::SceneObject* panel = P::Frame(
        root.get(),
        {.size = {900, 1180}, .title = "NO ADS", .ribbon = P::Colors::Red, .closeName = "closeButton"});
    // The store badge: one picture per store; only this platform's is kept.
    for (const char* name : {"IosImage", "AndroidImage"}) {
        eng::SceneObject* art = P::Rounded(panel, name, P::At(0, 250, 520, 440), P::Colors::Navy, 60);
        art->get<eng::UIImage>()->raycastTarget = false;
        eng::SceneObject* tv = P::Rounded(art, "Screen", P::At(0, 20, 360, 250), {1, 1, 1, 1}, 30);
        P::IconImage(tv, "Ad", P::At(0, 0, 190, 190), GameIcon::Ad, P::Colors::Red);
        // A red bar crossing the ad out.
        eng::SceneObject* bar = P::Rounded(art, "Cross", P::At(0, 20, 420, 40), P::Colors::Red, 20);
        bar->setLocalEuler({0, 0, -32});
        P::Caption(art, "Tag", P::At(0, -170, 480, 70), "Play without breaks", 44, {1, 1, 1, 1});
    }
    P::Caption(panel, "pitch", P::At(0, -40, 800, 110), "Remove all ads forever!", 60, P::Colors::Ink);
    P::Caption(panel, "subPitch", P::At(0, -120, 800, 70), "Rewarded videos stay yours to choose.", 38,
               P::Colors::InkSoft);
    eng::SceneObject* buy =
        P::Button(panel, "buttonRemoveAds", P::At(0, -290, 640, 180), "", P::Colors::Green);
    eng::Text* price = P::Caption(P::FaceOf(buy), "PriceText", P::At(0, 4, 580, 150), "", 76, {1, 1, 1, 1}, 5,
                                  P::Darker(P::Colors::Green, 0.5f));
    price->richText = true;
    P::Caption(panel, "restoreNote", P::At(0, -450, 760, 60), "One-time purchase", 34, P::Colors::InkSoft);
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
    UpdatePrice();
    priceListener_ = Orvane::IAP::IAPManager::EventOnIAPPackRefreshed.add([this] { UpdatePrice(); });
}

void RemoveAdsPopup::onDisable() {
    Orvane::IAP::IAPManager::EventOnIAPPackRefreshed.remove(priceListener_);
}

void RemoveAdsPopup::UpdatePrice() {
    const auto* iap = Orvane::IAP::IAPManager::Find();
    const auto* pack = iap ? iap->GetActivePackage(GameIAP::REMOVE_ADS_PACK) : nullptr;
    Kit::SetText(PriceText, pack ? pack->DisplayPrice : std::string());
}

void RemoveAdsPopup::Init(const InitParams&) {
    isShow = true;
}

void RemoveAdsPopup::Pop() {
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

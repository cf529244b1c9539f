/*
 * Draws the offline notice and passes its one button on to the shell. Build lays out the panel and
 * attaches the component; onCreate then looks the parts up by the names Build gave them, drops one
 * of two signal pictures and publishes the instance through I. A press on the button goes to the
 * GameManager and doesn't pop the notice here. Init and Pop keep isShow in step with the popup.
 */
#include "ui/screens/no_internet_popup.h"

#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "ui/screens/popup_parts.h"

namespace Quorrel {

using namespace Orvane::UI;
namespace P = PopupParts;

std::unique_ptr<eng::SceneObject> NoInternetPopup::Build() {
    auto root = Kit::Root(GlobalInfo::NoInternetPopup);
    // It can open over the HUD at any time: high, with its button above "TAP TO PLAY".
    eng::SceneObject* panel = P::Frame(
        root.get(),
        {.size = {900, 900}, .title = "OFFLINE", .ribbon = P::Colors::Grey, .closeName = "", .offsetY = 100});
    // Both pictures are drawn alike in the same spot; onCreate destroys one, so these names must
    // match the ones it looks up.
    for (const char* name : {"IosImage", "AndroidImage"}) {
        eng::SceneObject* art = P::Rounded(panel, name, P::At(0, 215, 260, 260), P::Colors::Navy, 130);
        art->get<eng::UIImage>()->raycastTarget = false;
        // Three arcs of a signal, the outer ones faded: no bars.
        for (int i = 0; i < 3; ++i) {
            // d runs 90, 150, 210, so the arcs are about 78, 131 and 183 units across.
            const float d = 90.0f + 60.0f * static_cast<float>(i);
            P::Picture(art, "Arc", P::At(0, -35, d * 0.87f, d * 0.87f), eng::sprites::ring(256, 0.12f),
                       {1, 1, 1, i == 0 ? 1.0f : 0.25f})
                ->raycastTarget = false;
        }
    }
    P::Caption(panel, "message", P::At(0, 20, 780, 110), "No internet connection", 58, P::Colors::Ink);
    P::Caption(panel, "hint", P::At(0, -60, 780, 80), "Check your connection and try again.", 40,
               P::Colors::InkSoft);
    P::Button(panel, "buttonTryAgain", P::At(0, -180, 560, 160), "TRY AGAIN", P::Colors::Blue);
    root->add<NoInternetPopup>()->UILayer_ = eUILayer::Popup;
    return root;
}

void NoInternetPopup::onCreate() {
    I = this;
    IosImage = Kit::Part(object(), "IosImage");
    AndroidImage = Kit::Part(object(), "AndroidImage");
    if (eng::SceneObject* ios = IosImage.get()) eng::destroy(ios);
    Kit::SetActive(AndroidImage, true);
    Kit::OnClick(object(), "buttonTryAgain", [] {
        if (GameManager* gm = GameManager::I()) gm->OnClickButtonCloseUINoInternet();
    });
}

// The check keeps a newer instance published when an older one is destroyed after it.
void NoInternetPopup::onDestroy() {
    if (I == this) I = nullptr;
}

void NoInternetPopup::Init(const InitParams&) {
    isShow = true;
}

void NoInternetPopup::Pop() {
    if (!IsOpen()) return;
    isShow = false;
    BaseUIMenu::Pop();
}

} // namespace Quorrel

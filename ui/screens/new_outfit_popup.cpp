/*
 * Presents a new outfit beside the one worn now, three characters each, and lets the player put it
 * on. Build lays out the cards and buttons under the names onCreate looks up, and Init fills them
 * for the outfit passed in. Every button ends in Pop, which takes the caller's callback and either
 * runs it or hands it to the rate popup.
 */
#include "ui/screens/new_outfit_popup.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/remote/game_remote_config.h"
#include "engine/core/engine.h"
#include "framework/ui/canvas_manager.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "ui/screens/screen_kit.h"
#include "ui/screens/skin_pictures.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace {

using Kit::At;
constexpr int32_t kPreviewSkins[3] = {12, 17, 20};
constexpr float kCardW = 250, kCardH = 300;

} // namespace

void OutfitPreview::Refresh() {
    if (eng::SceneObject* f = object()->findChild("Figure"))
        if (auto* i = f->get<eng::UIImage>()) i->sprite = SkinPictures::Figure(skinId, outfitIndex);
}

std::unique_ptr<eng::SceneObject> NewOutfitPopup::Build() {
    auto root = Kit::Popup(GlobalInfo::NewOutfitPopup,
                           {.size = {960, 1380}, .title = "NEW OUTFIT!", .ribbon = Kit::Palette::Purple});
    eng::SceneObject* panel = Kit::PanelOf(root.get());
    Kit::Label(panel, "NowLabel", At(0, 560, 600, 70), "NOW", 50, Kit::Palette::Muted);
    Kit::Label(panel, "NewLabel", At(0, 50, 600, 70), "NEW", 56, Kit::Palette::Purple);
    Kit::Icon(panel, "Arrow", At(0, 128, 90, 90), GameIcon::Arrow, Kit::Palette::Purple)
        ->setLocalEuler({0, 0, -90});
    Kit::Panel(panel, "NewGlow", At(0, -170, 880, 350), {1, 0.76f, 0.1f, 0.45f}, 44)
        ->get<eng::UIImage>()
        ->raycastTarget = false;
    for (int i = 0; i < 6; ++i) {
        const bool isNew = i >= 3;
        // Cards 0 to 2 form the upper row at y 340 and cards 3 to 5 the lower at y -170, with x at
        // -280, 0 and 280 in both.
        eng::SceneObject* c = Kit::Panel(
            panel, fmt::format("Char{}", i + 1),
            At(-280.0f + 280.0f * static_cast<float>(i % 3), isNew ? -170.0f : 340.0f, kCardW, kCardH),
            isNew ? eng::Color::rgb(0xFFF4D6) : eng::Color::rgb(0xE4E0D6), 32);
        Kit::Image(c, "Floor", At(0, -110, 180, 40), eng::sprites::circle(128), {0, 0, 0, 0.18f})
            ->raycastTarget = false;
        // A starting figure only; Init sets the skin and outfit of each card and refreshes it.
        eng::UIImage* fig =
            Kit::Image(c, "Figure", At(0, 14, 236, 292), SkinPictures::Figure(kPreviewSkins[0], 0));
        fig->preserveAspect = true;
        fig->raycastTarget = false;
        c->add<OutfitPreview>();
    }
    Kit::ButtonObj(panel, "buttonGetIt", At(0, -460, 640, 180), "GET IT");
    Kit::TextButton(panel, "buttonNoThank", At(0, -615, 520, 130), "No, thanks");
    // The close button is the frame's, under the name the popup binds.
    Kit::Part(panel, "closeButton")->setName("buttonClose");
    root->add<NewOutfitPopup>()->UILayer_ = eUILayer::Popup;
    return root;
}

void NewOutfitPopup::onCreate() {
    eng::SceneObject* r = object();
    buttonClose = Kit::Part(r, "buttonClose");
    buttonNoThank = Kit::Part(r, "buttonNoThank");
    buttonGetIt = Kit::Part(r, "buttonGetIt");
    // Pointers to the six separate fields let one loop bind them; the names Char1 to Char6 match
    // those made in Build.
    eng::Ref<OutfitPreview>* chars[6] = {&Char1, &Char2, &Char3, &Char4, &Char5, &Char6};
    for (int i = 0; i < 6; ++i)
        *chars[i] = Kit::PartAs<OutfitPreview>(r, fmt::format("Char{}", i + 1));
    Kit::OnClick(r, "buttonClose", [this] { Pop(); });
    Kit::OnClick(r, "buttonNoThank", [this] { Pop(); });
    Kit::OnClick(r, "buttonGetIt", [this] {
        // Stored before Pop, because Pop may run the callback, which should find the new outfit in
        // place. Listeners are told after the popup has closed.
        if (GameManager* gm = GameManager::I()) gm->userData.setCurrentOutfit(outfitIndex);
        Pop();
        GameManager::onOutfitChanged.invoke();
    });
}

void NewOutfitPopup::Init(const InitParams& p) {
    // Ends a reveal still waiting from an earlier opening, which could otherwise show the "No,
    // thanks" button too soon.
    stopAllRoutines();
    isShow = true;
    outfitIndex = Param<int32_t>(p, 0, 0, "NewOutfitPopup");
    callback = Param<std::function<void()>>(p, 1, nullptr, "NewOutfitPopup");
    GameManager* gm = GameManager::I();
    const int32_t current = gm ? gm->userData.currentOutfit() : 0;
    OutfitPreview* previews[6] = {Char1.get(), Char2.get(), Char3.get(),
                                  Char4.get(), Char5.get(), Char6.get()};
    for (int i = 0; i < 6; ++i) {
        if (!previews[i]) continue;
        // The lower row mirrors the upper one: cards 3, 4 and 5 take entries 2, 1 and 0, so skins
        // 12, 17, 20 stand above 20, 17, 12.
        previews[i]->skinId = i < 3 ? kPreviewSkins[i] : kPreviewSkins[5 - i];
        previews[i]->outfitIndex = i < 3 ? current : outfitIndex;
        previews[i]->animationState = "Win_3";
        previews[i]->Refresh();
    }
    // Hidden again on every opening; the routine brings it back after kNoThankDelay seconds.
    Kit::SetActive(buttonNoThank, false);
    startRoutine(ShowNoThankLater());
}

eng::Routine NewOutfitPopup::ShowNoThankLater() {
    co_await eng::wait::seconds(kNoThankDelay);
    Kit::SetActive(buttonNoThank, true);
}

void NewOutfitPopup::Pop() {
    // Closing twice (two buttons in one frame) must not run the callback twice.
    if (!IsOpen()) return;
    isShow = false;
    BaseUIMenu::Pop();
    // Taken out of the member before anything runs, so a callback that opens this popup again can
    // set a new one without it being cleared here. The explicit null is needed because a
    // moved-from std::function has no guaranteed content.
    std::function<void()> done = std::move(callback);
    callback = nullptr;
    GameManager* gm = GameManager::I();
    // The rate popup follows only if it is enabled remotely, the player has not rated, and it has
    // been shown fewer than kRateShowLimit times. The callback then travels with it as a parameter
    // instead of running here.
    if (gm && GameRemoteConfig::ShowRatePopup && !gm->userData.isRated() &&
        gm->userData.countRateShowed() < kRateShowLimit) {
        gm->userData.setCountRateShowed(gm->userData.countRateShowed() + 1);
        CanvasManager::Push(GlobalInfo::RatePopup, {done});
        return;
    }
    // Empty when the caller passed no callback.
    if (done) done();
}

} // namespace Quorrel

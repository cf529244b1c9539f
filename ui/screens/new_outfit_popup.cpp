#include "ui/screens/new_outfit_popup.h"

#include <fmt/format.h>

#include "data/remote/game_remote_config.h"
#include "engine/core/engine.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "ui/screens/screen_kit.h"
#include "ui/stack/canvas_manager.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace {
Kit::Place at(float x, float y, float w, float h) { return {.anchor = {0.5f, 0.5f}, .position = {x, y}, .size = {w, h}}; }
constexpr int32_t kPreviewSkins[3] = {12, 17, 20};
} // namespace

std::unique_ptr<eng::SceneObject> NewOutfitPopup::Build() {
    auto root = Kit::Root(GlobalInfo::NewOutfitPopup);
    Kit::Fill(root.get(), "Shade")->add<eng::UIImage>()->color = Kit::kShade;
    eng::SceneObject* panel = Kit::Panel(root.get(), "Panel", at(0, 0, 960, 1300));
    Kit::Label(panel, "title", at(0, 540, 900, 120), "NEW OUTFIT!", 80);
    for (int i = 0; i < 6; ++i) {
        eng::SceneObject* c = Kit::Panel(panel, fmt::format("Char{}", i + 1),
                                         at(-300.0f + 300.0f * static_cast<float>(i % 3), i < 3 ? 250.0f : -50.0f, 240, 280),
                                         {0.3f, 0.3f, 0.4f, 1});
        c->add<OutfitPreview>();
    }
    Kit::ButtonObj(panel, "buttonGetIt", at(0, -330, 600, 160), "GET IT");
    Kit::ButtonObj(panel, "buttonNoThank", at(0, -520, 500, 110), "No, thanks", Kit::kButtonAlt);
    Kit::ButtonObj(panel, "buttonClose", at(400, 560, 110, 110), "X", Kit::kButtonAlt);
    root->add<NewOutfitPopup>()->UILayer_ = eUILayer::Popup;
    return root;
}

void NewOutfitPopup::onCreate() {
    eng::SceneObject* r = object();
    buttonClose = Kit::Part(r, "buttonClose");
    buttonNoThank = Kit::Part(r, "buttonNoThank");
    buttonGetIt = Kit::Part(r, "buttonGetIt");
    eng::Ref<OutfitPreview>* chars[6] = {&Char1, &Char2, &Char3, &Char4, &Char5, &Char6};
    for (int i = 0; i < 6; ++i) *chars[i] = Kit::PartAs<OutfitPreview>(r, fmt::format("Char{}", i + 1));
    Kit::OnClick(r, "buttonClose", [this] { Pop(); });
    Kit::OnClick(r, "buttonNoThank", [this] { Pop(); });
    Kit::OnClick(r, "buttonGetIt", [this] {
        if (GameManager* gm = GameManager::I()) gm->userData.setCurrentOutfit(outfitIndex);
        Pop();
        GameManager::onOutfitChanged.invoke();
    });
}

void NewOutfitPopup::Init(const InitParams& p) {
    stopAllRoutines();
    isShow = true;
    outfitIndex = Param<int32_t>(p, 0, 0, "NewOutfitPopup");
    callback = Param<std::function<void()>>(p, 1, nullptr, "NewOutfitPopup");
    GameManager* gm = GameManager::I();
    const int32_t current = gm ? gm->userData.currentOutfit() : 0;
    OutfitPreview* previews[6] = {Char1.get(), Char2.get(), Char3.get(), Char4.get(), Char5.get(), Char6.get()};
    for (int i = 0; i < 6; ++i) {
        if (!previews[i]) continue;
        previews[i]->skinId = i < 3 ? kPreviewSkins[i] : kPreviewSkins[5 - i];
        previews[i]->outfitIndex = i < 3 ? current : outfitIndex;
        previews[i]->animationState = "Win_3";
    }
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
    std::function<void()> done = std::move(callback);
    callback = nullptr;
    GameManager* gm = GameManager::I();
    if (gm && GameRemoteConfig::ShowRatePopup && !gm->userData.isRated() &&
        gm->userData.countRateShowed() < kRateShowLimit) {
        gm->userData.setCountRateShowed(gm->userData.countRateShowed() + 1);
        CanvasManager::Push(GlobalInfo::RatePopup, {done});
        return;
    }
    if (done) done();
}

} // namespace Quorrel

/*
 * Shows a full-screen cover with two figures that change pictures in turn until it is closed.
 * Build lays out the cover and stores two sprites per figure on the component, and onCreate finds
 * the two images by name. Init then starts the Swap routine, which works on those images and
 * sprites.
 */
#include "ui/screens/loading_popup.h"

#include "engine/core/engine.h"
#include "shell/game/global_info.h"
#include "ui/screens/pictures.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace {

const eng::Color kBlueSuit = eng::Color::rgb(0x2F7DE1);
const eng::Color kRedSuit = eng::Color::rgb(0xF0508C);

} // namespace

std::unique_ptr<eng::SceneObject> LoadingPopup::Build() {
    auto root = Kit::Root(GlobalInfo::LoadingPopup);
    eng::SceneObject* bg = Kit::Fill(root.get(), "Background");
    // It takes every press while loading.
    bg->add<eng::UIImage>()->sprite =
        Pictures::Gradient(eng::Color::rgb(0x2C4A8F), eng::Color::rgb(0x0E1430));
    Kit::Image(root.get(), "Spot", Kit::At(0, -80, 1000, 1000), eng::sprites::circle(256), {1, 1, 1, 0.06f})
        ->raycastTarget = false;
    Kit::Label(root.get(), "Title", Kit::At(0, 560, 1000, 200), "QUORREL 3D", 140, Kit::Palette::White, 8,
               Kit::Palette::Pink);
    Kit::Image(root.get(), "Floor", Kit::At(0, -330, 820, 70), eng::sprites::circle(128), {0, 0, 0, 0.3f})
        ->raycastTarget = false;
    Kit::Image(root.get(), "imgRender1", Kit::At(-200, -80, 360, 450), Pictures::Figure(kBlueSuit, 0))
        ->raycastTarget = false;
    Kit::Image(root.get(), "imgRender2", Kit::At(200, -80, 360, 450), Pictures::Figure(kRedSuit, 1, true))
        ->raycastTarget = false;
    Kit::Label(root.get(), "loadingText", Kit::At(0, -520, 800, 120), "LOADING...", 76, Kit::Palette::White,
               5, Kit::Palette::Night);
    auto* cover = root->add<LoadingPopup>();
    // Puts the cover on the AlwaysOnTop layer.
    cover->UILayer_ = eUILayer::AlwaysOnTop;
    cover->spriteBlue[0] = Pictures::Figure(kBlueSuit, 0);
    cover->spriteBlue[1] = Pictures::Figure(kBlueSuit, 1);
    cover->spriteRed[0] = Pictures::Figure(kRedSuit, 0, true);
    cover->spriteRed[1] = Pictures::Figure(kRedSuit, 1, true);
    return root;
}

void LoadingPopup::onCreate() {
    imgRender1 = Kit::PartAs<eng::UIImage>(object(), "imgRender1");
    imgRender2 = Kit::PartAs<eng::UIImage>(object(), "imgRender2");
}

void LoadingPopup::Init(const InitParams&) {
    isShow = true;
    startTime = engine().time().unscaledTime;
    // Ends the loop of an earlier opening first; otherwise two Swap loops would write to the same
    // images out of step.
    stopAllRoutines();
    startRoutine(Swap());
}

void LoadingPopup::Pop() {
    isShow = false;
    BaseUIMenu::Pop();
}

// Never returns by itself. The indexes are opposed: blue 0 with red 1 at the start, blue 1 with
// red 0 after 0.5 s, and back at 1 s. The first pair matches the pictures set in Build, so opening
// causes no jump. The images are checked again on each round, as they may be gone after a wait.
eng::Routine LoadingPopup::Swap() {
    bool flag = true;
    for (;;) {
        if (eng::UIImage* a = imgRender1.get()) a->sprite = flag ? spriteBlue[0] : spriteBlue[1];
        if (eng::UIImage* b = imgRender2.get()) b->sprite = flag ? spriteRed[1] : spriteRed[0];
        co_await eng::wait::realSeconds(kSwapSeconds);
        flag = !flag;
    }
}

} // namespace Quorrel
